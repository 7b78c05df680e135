#include "app/platformstart.h"

#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pelkin {
namespace {

// Qt may speak on its own threads at any time, even as the guard ends: the
// handler finds the guard, and the guard its held messages, under this lock.
std::mutex handlerMutex;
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

// Whether the X server comes back from a connection and a round trip; a
// refusal or no server at all comes back at once with false.
bool xServerAnswers(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    bool answered = xcb_connection_has_error(connection) == 0;
    if (answered) {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        answered = reply != nullptr;
        std::free(reply);
    }
    xcb_disconnect(connection);
    return answered;
}

// The same for the compositor at $WAYLAND_DISPLAY, as Qt finds it.
bool waylandCompositorAnswers()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return answered;
}

// Whether a second connection to the compositor can be made, and made without
// libwayland's complaint on stderr about a place it cannot find.
bool waylandCanBeAsked()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // A socket handed down is Qt's alone.
    return !std::getenv("WAYLAND_SOCKET") && name && *name &&
           (*name == '/' || std::getenv("XDG_RUNTIME_DIR"));
}

// Set before the handler that reads it on Qt's threads is installed.
std::atomic<QtMessageHandler> runningHandler = nullptr;
std::atomic<bool> lossSaid = false;

void handleWhileRunning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QtMessageHandler next = runningHandler.load();
    if (!connectionLost(type, text)) {
        next(type, context, text);
        return;
    }
    if (lossSaid.exchange(true)) {
        for (;;)
            ::pause();  // the first one ends the program
    }
    next(type, context, text);
    std::fflush(stderr);
    // Qt 6.4 would end with status 1 and later ones with 255: the status a
    // lost display gives is the same on every release.
    ::_exit(1);
}

} // namespace

std::future<bool> askAside(std::function<bool()> question)
{
    std::packaged_task<bool()> task(std::move(question));
    std::future<bool> answer = task.get_future();
    std::thread(std::move(task)).detach();
    return answer;
}

PlatformStartGuard::PlatformStartGuard(std::function<std::string()> failureLine, std::string xDisplay)
    : failureLine_(std::move(failureLine)), xDisplay_(std::move(xDisplay)),
      askWayland_(waylandCanBeAsked())
{
    {
        const std::lock_guard lock(handlerMutex);
        active = this;
        previous_ = qInstallMessageHandler(&PlatformStartGuard::handle);
    }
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
    std::vector<HeldMessage> held;
    {
        // A Qt thread that took this handler before it is replaced finds no guard.
        const std::lock_guard lock(handlerMutex);
        qInstallMessageHandler(previous_);
        active = nullptr;
        held.swap(held_);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        previous_(message.type, context, message.text);
    }
}

void sayConnectionLossOnce()
{
    runningHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(&handleWhileRunning);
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

bool PlatformStartGuard::aServerIsSilent() const
{
    const auto deadline = std::chrono::steady_clock::now() + answerLimit;
    std::vector<std::future<bool>> answers;
    answers.push_back(askAside([display = xDisplay_] { return xServerAnswers(display); }));
    if (askWayland_)
        answers.push_back(askAside(&waylandCompositorAnswers));
    for (const std::future<bool>& answer : answers) {
        if (answer.wait_until(deadline) != std::future_status::ready)
            return true;
    }
    return false;
}

void PlatformStartGuard::watch()
{
    std::unique_lock lock(mutex_);
    while (!startEnded_.wait_for(lock, probePeriod, [this] { return ended_; })) {
        lock.unlock();
        const bool silent = aServerIsSilent();
        lock.lock();
        if (silent && !ended_)
            fail();
    }
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock lock(handlerMutex);
    if (!active) {
        lock.unlock();
        qt_message_output(type, context, text);
        return;
    }
    if (endsTheProgram(type, text))
        active->fail();
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    active->held_.push_back({type, text8(context.category), text8(context.file), text8(context.function),
                             context.line, text});
}

} // namespace pelkin
