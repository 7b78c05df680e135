#pragma once

#include "app/displayprobe.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelkin {

// While it lives, a failure of Qt to start its platform or to put the first
// window on a screen ends the program with exit status 1 and the one line that
// `failureLine` gives, instead of Qt's abort and core dump. A start may take
// long, on a loaded machine or over a slow link, and is not cut short for
// that: after each `probePeriod` that it has not ended, the display server of
// each platform that Qt has loaded (X's at `xDisplay`, or $DISPLAY when that
// is empty, and Wayland's) is asked on a connection of its own, and a server
// that takes no connection, stops answering for `patience` or answers outside
// its protocol ends the start the same way, the line naming it.
// Qt's other messages of that time are held back, and so is whatever the
// libraries beneath it write to standard error (Xlib's words for a refused
// connection among them), so a failed start prints that line alone; they are
// passed on when the start ends well.
class PlatformStartGuard {
public:
    static constexpr std::chrono::seconds probePeriod{4};
    static constexpr std::chrono::seconds patience{14};
    // The first question, its patience, and time for the line and the end:
    // the bound that the manual gives.
    static constexpr std::chrono::seconds silentServerLimit =
        probePeriod + patience + std::chrono::seconds(2);
    static_assert(silentServerLimit == std::chrono::seconds(20), "pelkin.1.in states this bound");

    // `failureLine` is given what is wrong with a display server when the
    // guard found it, or an empty text when Qt failed by itself.
    PlatformStartGuard(std::function<std::string(const std::string& serverTrouble)> failureLine,
                       std::string xDisplay, bool xDisplayGiven);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category, file, function;
        int line;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void fail(const std::string& serverTrouble);
    void watch();
    std::string troubleOfTheServersInUse();

    const std::function<std::string(const std::string&)> failureLine_;
    const std::string xDisplay_;
    const bool xDisplayGiven_;
    QtMessageHandler previous_;
    // Standard error as it was, and the file that stands in for it meanwhile.
    int terminal_ = -1, heldOutput_ = -1;
    // The last connections that found each server, open until the start ends.
    ServerProbe xProbe_, waylandProbe_;
    std::vector<HeldMessage> held_; // under the file's handlerMutex: Qt's Wayland threads speak too
    std::mutex mutex_;
    std::condition_variable startEnded_;
    bool ended_ = false;
    std::thread watchdog_;
};

// What is wrong with the server a probe asked, in the words of the program's
// line, or an empty text when it answered; `where` names it as the user gave
// it ("DISPLAY=:0", "-display :0", "WAYLAND_DISPLAY=wayland-0").
std::string xServerTrouble(const ServerProbe& probe, const std::string& where);
std::string waylandTrouble(const ServerProbe& probe, const std::string& where);

// A variable of the environment, empty where it is not set.
std::string environment(const char* name);

// How the user gave the X display: "-display NAME" or "DISPLAY=NAME"; and
// which Wayland display libwayland connects to.
std::string xDisplayWhere(const std::string& display, bool given);
std::string waylandDisplayWhere();

// After the start: when the display server goes away, Qt's Wayland threads may
// each say so before one of them ends the program; only the first is heard, and
// the program ends with status 1.
void sayConnectionLossOnce();

} // namespace pelkin
