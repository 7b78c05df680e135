#include "app/platformstart.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace pelkin {
namespace {

PlatformStartGuard* active = nullptr;
// The watchdog and Qt's threads may fail at once; one line is said.
std::atomic<bool> failing = false;

// Qt's Wayland platform ends the program itself right after it says that its
// connection broke: a start that fails as surely as a fatal message.
bool connectionLost(QtMsgType type, const QString& text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("The Wayland connection "));
}

bool endsTheProgram(QtMsgType type, const QString& text)
{
    return type == QtFatalMsg || connectionLost(type, text);
}

QtMessageHandler runningHandler = nullptr;
std::atomic<bool> lossSaid = false;

void handleWhileRunning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!connectionLost(type, text)) {
        runningHandler(type, context, text);
        return;
    }
    if (lossSaid.exchange(true)) {
        for (;;)
            ::pause();  // the first one ends the program
    }
    runningHandler(type, context, text);
    std::fflush(stderr);
    // Qt 6.4 would end with status 1 and later ones with 255: the status a
    // lost display gives is the same on every release.
    ::_exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard(std::function<std::string()> failureLine)
    : failureLine_(std::move(failureLine))
{
    active = this;
    previous_ = qInstallMessageHandler(&PlatformStartGuard::handle);
    watchdog_ = std::thread(&PlatformStartGuard::watch, this);
}

PlatformStartGuard::~PlatformStartGuard()
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    startEnded_.notify_one();
    watchdog_.join();
    qInstallMessageHandler(previous_);
    active = nullptr;
    for (const HeldMessage& message : held_) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        previous_(message.type, context, message.text);
    }
}

void sayConnectionLossOnce()
{
    runningHandler = qInstallMessageHandler(&handleWhileRunning);
}

void PlatformStartGuard::fail()
{
    if (failing.exchange(true)) {
        for (;;)
            ::pause();  // the first one ends the program
    }
    const std::string line = failureLine_();
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Returning would let Qt abort or hang; exit handlers are no safer in a half-made platform.
    ::_exit(1);
}

void PlatformStartGuard::watch()
{
    std::unique_lock lock(mutex_);
    if (!startEnded_.wait_for(lock, startLimit, [this] { return ended_; }))
        fail();
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (endsTheProgram(type, text))
        active->fail();
    const std::lock_guard lock(active->heldMutex_);
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    active->held_.push_back({type, text8(context.category), text8(context.file), text8(context.function),
                             context.line, text});
}

} // namespace pelkin
