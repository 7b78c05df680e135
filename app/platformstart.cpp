#include "app/platformstart.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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

// A sanitizer's report of a crash in the start must not be held back with
// the rest.
void reportSanitizerFindingsTo([[maybe_unused]] int fd)
{
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
#endif
}

struct LoadedPlatforms {
    bool xcb = false, wayland = false;
};

// The platform plugins that Qt has loaded so far: only the servers of those
// are asked, so a stale $DISPLAY cannot end a start on Wayland. Qt loads a
// plugin before it connects, so one that hangs in its connect is among them.
LoadedPlatforms loadedPlatforms()
{
    LoadedPlatforms found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& loaded = *static_cast<LoadedPlatforms*>(data);
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            loaded.xcb = loaded.xcb || name.find("/platforms/libqxcb") != std::string_view::npos;
            loaded.wayland = loaded.wayland || name.find("/platforms/libqwayland") != std::string_view::npos;
            return 0;
        },
        &found);
    return found;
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
            ::pause(); // the first one ends the program
    }
    next(type, context, text);
    std::fflush(stderr);
    // Qt 6.4 would end with status 1 and later ones with 255: the status a
    // lost display gives is the same on every release.
    ::_exit(1);
}

} // namespace

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string waylandDisplayWhere()
{
    const std::string name = environment("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0, as WAYLAND_DISPLAY is not set" : "WAYLAND_DISPLAY=" + name;
}

std::string xDisplayWhere(const std::string& display, bool given)
{
    return given ? "-display " + display : "DISPLAY=" + display;
}

std::string xServerTrouble(const ServerProbe& probe, const std::string& where)
{
    switch (probe.answer) {
    case ServerAnswer::alive:
        return {};
    case ServerAnswer::refused:
        return "the X server at " + where + " refused the connection" +
            (probe.reason.empty() ? std::string() : " (\"" + probe.reason + "\")");
    case ServerAnswer::garbled:
        return "what answers at " + where + " is no X server";
    case ServerAnswer::nobody:
    case ServerAnswer::silent:
        break;
    }
    return "no X server answers at " + where;
}

std::string waylandTrouble(const ServerProbe& probe, const std::string& where)
{
    switch (probe.answer) {
    case ServerAnswer::alive:
    case ServerAnswer::refused:
        return {};
    case ServerAnswer::garbled:
        return "what answers at " + where + " is no Wayland compositor";
    case ServerAnswer::nobody:
    case ServerAnswer::silent:
        break;
    }
    return "no Wayland compositor answers at " + where;
}

PlatformStartGuard::PlatformStartGuard(std::function<std::string(const std::string&)> failureLine,
                                       std::string xDisplay, bool xDisplayGiven)
    : failureLine_(std::move(failureLine))
    , xDisplay_(std::move(xDisplay))
    , xDisplayGiven_(xDisplayGiven)
{
    terminal_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    heldOutput_ = terminal_ < 0 ? -1 : ::memfd_create("pelkin-start-stderr", MFD_CLOEXEC);
    if (heldOutput_ >= 0 && ::dup2(heldOutput_, STDERR_FILENO) >= 0) {
        reportSanitizerFindingsTo(terminal_);
    } else {
        if (heldOutput_ >= 0)
            ::close(heldOutput_);
        if (terminal_ >= 0)
            ::close(terminal_);
        terminal_ = heldOutput_ = -1;
    }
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
    if (heldOutput_ >= 0) {
        std::fflush(stderr);
        ::dup2(terminal_, STDERR_FILENO);
        reportSanitizerFindingsTo(STDERR_FILENO);
        std::array<char, 4096> chunk{};
        ssize_t count = 0;
        ::lseek(heldOutput_, 0, SEEK_SET);
        while ((count = ::read(heldOutput_, chunk.data(), chunk.size())) > 0)
            if (::write(STDERR_FILENO, chunk.data(), static_cast<size_t>(count)) != count)
                break;
        ::close(heldOutput_);
        ::close(terminal_);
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

void PlatformStartGuard::fail(const std::string& serverTrouble)
{
    if (failing.exchange(true)) {
        for (;;)
            ::pause(); // the first one ends the program
    }
    const std::string line = failureLine_(serverTrouble);
    // What was held back is left unsaid: the line says what went wrong.
    if (terminal_ >= 0)
        ::dup2(terminal_, STDERR_FILENO);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Returning would let Qt abort or hang; exit handlers are no safer in a half-made platform.
    ::_exit(1);
}

std::string PlatformStartGuard::troubleOfTheServersInUse()
{
    const LoadedPlatforms loaded = loadedPlatforms();
    auto fatal = [](const ServerProbe& probe) {
        return probe.answer == ServerAnswer::silent || probe.answer == ServerAnswer::garbled;
    };
    if (loaded.xcb) {
        const std::string display = xDisplay_.empty() ? environment("DISPLAY") : xDisplay_;
        ServerProbe probe = askXServer(xDisplay_, patience);
        if (fatal(probe))
            return xServerTrouble(probe, xDisplayWhere(display, xDisplayGiven_));
        xProbe_ = std::move(probe);
    }
    if (loaded.wayland) {
        ServerProbe probe = askWaylandCompositor(patience);
        if (fatal(probe))
            return waylandTrouble(probe, waylandDisplayWhere());
        waylandProbe_ = std::move(probe);
    }
    return {};
}

void PlatformStartGuard::watch()
{
    std::unique_lock lock(mutex_);
    while (!startEnded_.wait_for(lock, probePeriod, [this] { return ended_; })) {
        lock.unlock();
        const std::string trouble = troubleOfTheServersInUse();
        lock.lock();
        if (!trouble.empty() && !ended_)
            fail(trouble);
    }
    xProbe_ = {};
    waylandProbe_ = {};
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
        active->fail({});
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    active->held_.push_back(
        {type, text8(context.category), text8(context.file), text8(context.function), context.line, text});
}

} // namespace pelkin
