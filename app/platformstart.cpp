#include "app/platformstart.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Whether `fd` is ready for `events` by the deadline; a signal does not end the wait.
bool readyBy(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, events, 0};
        const int count =
            ::poll(&ready, 1, static_cast<int>(std::max<decltype(left.count())>(left.count(), 0)));
        if (count >= 0 || errno != EINTR)
            return count > 0;
    }
}

// Connects to `address`, says `hello` and waits for any answer; a server that
// has not accepted or not answered by the deadline keeps silent.
ServerReply askSocket(const sockaddr* address, socklen_t size, const unsigned char* hello, size_t helloSize,
                      std::chrono::steady_clock::time_point deadline)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ServerReply::nobody;
    ServerReply reply = ServerReply::silence;
    int error = 0;
    socklen_t errorSize = sizeof error;
    if (::connect(fd, address, size) != 0 && errno != EINPROGRESS) {
        // A local socket whose queue is full belongs to a server that does not accept.
        reply = errno == EAGAIN ? ServerReply::silence : ServerReply::nobody;
    } else if (readyBy(fd, POLLOUT, deadline)) {
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorSize) != 0 || error != 0 ||
            ::send(fd, hello, helloSize, MSG_NOSIGNAL) != static_cast<ssize_t>(helloSize))
            reply = ServerReply::nobody;
        else if (readyBy(fd, POLLIN, deadline))
            reply = ServerReply::answer;
    }
    ::close(fd);
    return reply;
}

// The compositor at $WAYLAND_DISPLAY, as Qt finds it, asked for a round trip.
ServerReply waylandReply(std::chrono::steady_clock::time_point deadline)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return ServerReply::nobody;
    wl_callback* done = wl_display_sync(display);
    const ServerReply reply =
        wl_display_flush(display) >= 0 && readyBy(wl_display_get_fd(display), POLLIN, deadline)
        ? ServerReply::answer
        : ServerReply::silence;
    wl_callback_destroy(done);
    wl_display_disconnect(display);
    return reply;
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
            ::pause(); // the first one ends the program
    }
    next(type, context, text);
    std::fflush(stderr);
    // Qt 6.4 would end with status 1 and later ones with 255: the status a
    // lost display gives is the same on every release.
    ::_exit(1);
}

} // namespace

ServerReply xServerReply(const std::string& display, std::chrono::steady_clock::time_point deadline)
{
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.empty() ? nullptr : display.c_str(), &host, &number, nullptr))
        return ServerReply::nobody;
    const std::string hostName = host;
    std::free(host);
    // The opening of a connection, without authorisation: protocol 11.0 in
    // this byte order. libxcb is not asked, as its reading of the
    // authorisation file shares a buffer with Qt's own connection.
    static constexpr unsigned char hello[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (hostName.empty() || hostName == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The abstract name first, as libxcb tries it, then the file.
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const auto abstractSize = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        const ServerReply reply = askSocket(reinterpret_cast<const sockaddr*>(&address), abstractSize, hello,
                                            sizeof hello, deadline);
        if (reply != ServerReply::nobody)
            return reply;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return askSocket(reinterpret_cast<const sockaddr*>(&address), sizeof address, hello, sizeof hello,
                         deadline);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0)
        return ServerReply::nobody;
    ServerReply reply = ServerReply::nobody;
    for (const addrinfo* entry = found; entry && reply == ServerReply::nobody; entry = entry->ai_next)
        reply = askSocket(entry->ai_addr, entry->ai_addrlen, hello, sizeof hello, deadline);
    ::freeaddrinfo(found);
    return reply;
}

PlatformStartGuard::PlatformStartGuard(std::function<std::string()> failureLine, std::string xDisplay)
    : failureLine_(std::move(failureLine))
    , xDisplay_(std::move(xDisplay))
    , askWayland_(waylandCanBeAsked())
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
            ::pause(); // the first one ends the program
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
    return xServerReply(xDisplay_, deadline) == ServerReply::silence ||
        (askWayland_ && waylandReply(deadline) == ServerReply::silence);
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
    active->held_.push_back(
        {type, text8(context.category), text8(context.file), text8(context.function), context.line, text});
}

} // namespace pelkin
