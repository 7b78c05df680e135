#pragma once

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
// that: after each `probePeriod` that it has not ended, the display servers it
// may use (X's at `xDisplay`, or $DISPLAY when that is empty, and Wayland's at
// $WAYLAND_DISPLAY) are asked on connections of their own, and a server that
// takes a connection and has not answered after `answerLimit` ends the start
// the same way.
// Qt's other messages of that time are held back, so a failed start prints
// that line alone; they are passed on when it ends.
class PlatformStartGuard {
public:
    static constexpr std::chrono::seconds probePeriod{10};
    static constexpr std::chrono::seconds answerLimit{4};
    // The guard's question, then the one behind the failure line, which asks
    // the X server again, and time for the rest of the start and of the end:
    // the bound that the manual gives.
    static constexpr std::chrono::seconds silentServerLimit =
        probePeriod + 2 * answerLimit + std::chrono::seconds(2);
    static_assert(silentServerLimit == std::chrono::seconds(20), "pelkin.1.in states this bound");

    PlatformStartGuard(std::function<std::string()> failureLine, std::string xDisplay);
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
    [[noreturn]] void fail();
    void watch();
    bool aServerIsSilent() const;

    const std::function<std::string()> failureLine_;
    const std::string xDisplay_;
    const bool askWayland_;
    QtMessageHandler previous_;
    std::vector<HeldMessage> held_; // under the file's handlerMutex: Qt's Wayland threads speak too
    std::mutex mutex_;
    std::condition_variable startEnded_;
    bool ended_ = false;
    std::thread watchdog_;
};

// How a display server met a new connection by a deadline: nobody was there,
// it answered (a refusal is an answer too), or it kept silent.
enum class ServerReply { nobody, answer, silence };
ServerReply xServerReply(const std::string& display, std::chrono::steady_clock::time_point deadline);

// After the start: when the display server goes away, Qt's Wayland threads may
// each say so before one of them ends the program; only the first is heard, and
// the program ends with status 1.
void sayConnectionLossOnce();

} // namespace pelkin
