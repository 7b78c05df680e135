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
// `failureLine` gives, instead of Qt's abort and core dump; so does a start
// that has not ended after `startLimit`, as against a display server that takes
// the connection and never answers. Qt's other messages of that time are held
// back, so a failed start prints that line alone; they are passed on when it ends.
class PlatformStartGuard {
public:
    static constexpr std::chrono::seconds startLimit{10};

    explicit PlatformStartGuard(std::function<std::string()> failureLine);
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

    std::function<std::string()> failureLine_;
    QtMessageHandler previous_;
    std::mutex heldMutex_;  // Qt's Wayland threads speak too
    std::vector<HeldMessage> held_;
    std::mutex mutex_;
    std::condition_variable startEnded_;
    bool ended_ = false;
    std::thread watchdog_;
};

// After the start: when the display server goes away, Qt's Wayland threads may
// each say so before one of them ends the program; only the first is heard, and
// the program ends with status 1.
void sayConnectionLossOnce();

} // namespace pelkin
