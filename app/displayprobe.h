#pragma once

#include <chrono>
#include <string>

namespace pelkin {

// How a display server met a connection of our own.
enum class ServerAnswer {
    nobody, // no server there: no socket, or the connection was refused
    alive, // it answered as its protocol says
    refused, // an X server that answered, and turned the connection down
    silent, // it took no connection, or stopped answering before it was done
    garbled, // it answered something its protocol does not allow
};

// A socket closed when its owner goes.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd)
        : fd_(fd)
    {
    }
    OwnedFd(OwnedFd&& other) noexcept;
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    ~OwnedFd();
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// What a server said. A probe that found a server keeps its connection until
// it is destroyed, so that a server that resets when its last client leaves
// does not reset under a client that is still connecting.
struct ServerProbe {
    ServerAnswer answer = ServerAnswer::nobody;
    std::string reason; // an X server's own words when it refused
    OwnedFd connection;
};

// Opens a connection to the X server at `display` ($DISPLAY when empty), with
// the authorisation that Xlib would send from $XAUTHORITY, and reads its
// answer. A server is silent when it has not accepted or has sent nothing new
// for `patience`: a slow server whose answer keeps coming is waited for.
ServerProbe askXServer(const std::string& display, std::chrono::milliseconds patience);

// The same for the Wayland compositor that libwayland would connect to, asked
// for one round trip.
ServerProbe askWaylandCompositor(std::chrono::milliseconds patience);

// Where that compositor is: $WAYLAND_DISPLAY, or its default, under
// $XDG_RUNTIME_DIR; empty when it cannot be asked on a connection of our own.
std::string waylandSocketPath();

} // namespace pelkin
