#include "app/displayprobe.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace pelkin {
namespace {

using Clock = std::chrono::steady_clock;

// A deadline that moves on each time the server says something new.
class Patience {
public:
    explicit Patience(std::chrono::milliseconds patience)
        : patience_(patience)
        , deadline_(Clock::now() + patience)
    {
    }
    void progressed() { deadline_ = Clock::now() + patience_; }
    bool over() const { return Clock::now() >= deadline_; }
    int millisecondsLeft() const
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1000 * 60 * 60));
    }

private:
    const std::chrono::milliseconds patience_;
    Clock::time_point deadline_;
};

// Whether `fd` becomes ready for `events` before the patience runs out; a
// signal does not end the wait.
bool readyWithin(int fd, short events, const Patience& patience)
{
    for (;;) {
        pollfd ready{fd, events, 0};
        const int count = ::poll(&ready, 1, patience.millisecondsLeft());
        if (count >= 0 || errno != EINTR)
            return count > 0;
    }
}

struct Connection {
    int fd = -1;
    ServerAnswer failure = ServerAnswer::nobody; // when fd < 0
};

// A connection that never blocks: a local socket whose queue is full is tried
// again until the server takes it or the patience runs out.
Connection connectWithin(const sockaddr* address, socklen_t size, const Patience& patience)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    for (;;) {
        if (::connect(fd, address, size) == 0)
            return {fd};
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && !patience.over()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        break;
    }
    if (errno == EINPROGRESS) {
        int error = 0;
        socklen_t errorSize = sizeof error;
        if (!readyWithin(fd, POLLOUT, patience)) {
            ::close(fd);
            return {-1, ServerAnswer::silent};
        }
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorSize) == 0 && error == 0)
            return {fd};
    }
    const ServerAnswer failure = errno == EAGAIN ? ServerAnswer::silent : ServerAnswer::nobody;
    ::close(fd);
    return {-1, failure};
}

bool sendAll(int fd, const std::vector<unsigned char>& bytes, const Patience& patience)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (!readyWithin(fd, POLLOUT, patience))
            return false;
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        sent += static_cast<size_t>(std::max<ssize_t>(count, 0));
    }
    return true;
}

enum class Reading { more, done, wrong };

// Reads until `judge` says the answer is whole or wrong, the peer closes, or
// nothing new comes within the patience.
template <typename Judge>
ServerAnswer readAnswer(int fd, Patience& patience, std::vector<unsigned char>& received, Judge judge)
{
    for (;;) {
        if (!readyWithin(fd, POLLIN, patience))
            return ServerAnswer::silent;
        std::array<unsigned char, 4096> chunk{};
        const ssize_t count = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0) // closed before it said all it had to say
            return received.empty() ? ServerAnswer::nobody : ServerAnswer::garbled;
        received.insert(received.end(), chunk.begin(), chunk.begin() + count);
        switch (judge(received)) {
        case Reading::done:
            return ServerAnswer::alive;
        case Reading::wrong:
            return ServerAnswer::garbled;
        case Reading::more:
            patience.progressed();
            break;
        }
    }
}

// X's numbers in the byte order that the opening names: 'l', little-endian.
unsigned little16(const std::vector<unsigned char>& bytes, size_t at)
{
    return bytes[at] | (unsigned{bytes[at + 1]} << 8);
}

void putLittle16(std::vector<unsigned char>& bytes, size_t value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xff));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
}

void putPadded(std::vector<unsigned char>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
}

struct XAuthorisation {
    std::string name, data;
};

// The authorisation file's families, as Xlib names them.
constexpr unsigned familyInternet = 0;
constexpr unsigned familyInternet6 = 6;
constexpr unsigned familyLocal = 256;
constexpr unsigned familyWild = 65535;

// The entry of the authorisation file that Xlib would send for this address
// and display number: the file is read here rather than by libXau, whose file
// name lives in a buffer that Qt's own connection shares.
XAuthorisation xAuthorisation(unsigned family, const std::string& address, const std::string& number)
{
    std::string path;
    if (const char* file = std::getenv("XAUTHORITY"); file && *file)
        path = file;
    else if (const char* home = std::getenv("HOME"); home && *home)
        path = std::string(home) + "/.Xauthority";
    else
        return {};
    std::ifstream in(path, std::ios::binary);
    // A cookie file is a few hundred bytes; a larger one is not read whole.
    std::string file(size_t{1} << 20, '\0');
    in.read(file.data(), static_cast<std::streamsize>(file.size()));
    file.resize(static_cast<size_t>(in.gcount()));
    size_t at = 0;
    auto field = [&file, &at](std::string& out) {
        if (at + 2 > file.size())
            return false;
        const size_t size =
            (static_cast<unsigned char>(file[at]) << 8) | static_cast<unsigned char>(file[at + 1]);
        if (at + 2 + size > file.size())
            return false;
        out.assign(file, at + 2, size);
        at += 2 + size;
        return true;
    };
    std::string familyBytes, entryAddress, entryNumber, name, data;
    while (at + 2 <= file.size()) {
        const unsigned entryFamily =
            (static_cast<unsigned char>(file[at]) << 8) | static_cast<unsigned char>(file[at + 1]);
        at += 2;
        if (!field(entryAddress) || !field(entryNumber) || !field(name) || !field(data))
            break;
        const bool addressMatches =
            entryFamily == familyWild || (entryFamily == family && entryAddress == address);
        if (addressMatches && (entryNumber.empty() || entryNumber == number) && name == "MIT-MAGIC-COOKIE-1")
            return {name, data};
    }
    return {};
}

std::string hostName()
{
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

// The family and address under which the authorisation file keys a server.
std::pair<unsigned, std::string> authorisationAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        const auto* bytes = reinterpret_cast<const char*>(&in->sin_addr);
        if (bytes[0] != 127)
            return {familyInternet, std::string(bytes, 4)};
    } else if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const auto* bytes = reinterpret_cast<const char*>(&in6->sin6_addr);
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && bytes[12] != 127)
            return {familyInternet, std::string(bytes + 12, 4)};
        if (!IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) && !IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr))
            return {familyInternet6, std::string(bytes, 16)};
    }
    return {familyLocal, hostName()};
}

// The opening of a connection: protocol 11.0 in little-endian order.
std::vector<unsigned char> xOpening(const XAuthorisation& authorisation)
{
    std::vector<unsigned char> bytes{'l', 0};
    putLittle16(bytes, 11);
    putLittle16(bytes, 0);
    putLittle16(bytes, authorisation.name.size());
    putLittle16(bytes, authorisation.data.size());
    putLittle16(bytes, 0);
    putPadded(bytes, authorisation.name);
    putPadded(bytes, authorisation.data);
    return bytes;
}

// The server's first answer: a status of failed (0), success (1) or
// authenticate (2), protocol 11 for the first two, and the length of what follows.
Reading judgeXAnswer(const std::vector<unsigned char>& answer)
{
    if (answer[0] > 2)
        return Reading::wrong;
    if (answer.size() < 8)
        return Reading::more;
    if (answer[0] != 2 && little16(answer, 2) != 11)
        return Reading::wrong;
    const size_t whole = 8 + 4 * size_t{little16(answer, 6)};
    if (answer[0] == 0 && 8 + size_t{answer[1]} > whole)
        return Reading::wrong;
    if (answer.size() > whole)
        return Reading::wrong; // it may say nothing before it is asked
    return answer.size() == whole ? Reading::done : Reading::more;
}

// A server's own words, for a terminal: one line of printable characters.
std::string serverWords(const std::vector<unsigned char>& answer)
{
    const size_t from = 8;
    size_t to = answer[0] == 0 ? from + answer[1] : answer.size();
    std::string words;
    for (size_t i = from; i < std::min(to, answer.size()); ++i) {
        const unsigned char c = answer[i];
        if (c == 0)
            break;
        words += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
    }
    const auto last = words.find_last_not_of(' ');
    words.erase(last == std::string::npos ? 0 : last + 1);
    return words;
}

// A Wayland compositor's answer to one sync request: only the display's error
// and delete_id events and the callback's done event may come; done ends it.
Reading judgeWaylandAnswer(const std::vector<unsigned char>& answer)
{
    size_t at = 0;
    while (answer.size() - at >= 8) {
        std::uint32_t object = 0, sizeAndOpcode = 0;
        std::memcpy(&object, answer.data() + at, 4);
        std::memcpy(&sizeAndOpcode, answer.data() + at + 4, 4);
        const std::uint32_t size = sizeAndOpcode >> 16, opcode = sizeAndOpcode & 0xffff;
        const bool error = object == 1 && opcode == 0 && size >= 20;
        const bool deleteId = object == 1 && opcode == 1 && size == 12;
        const bool done = object == 2 && opcode == 0 && size == 12;
        if ((!error && !deleteId && !done) || size % 4 != 0)
            return Reading::wrong;
        if (answer.size() - at < size)
            return Reading::more;
        if (error || done)
            return Reading::done;
        at += size;
    }
    return Reading::more;
}

// One address of a server, asked with `opening` and judged by `judge`.
template <typename Judge>
ServerProbe askAt(const sockaddr* address, socklen_t size, const std::vector<unsigned char>& opening,
                  std::chrono::milliseconds patience, Judge judge, std::vector<unsigned char>& received)
{
    ServerProbe probe;
    Patience waiting(patience);
    const Connection connection = connectWithin(address, size, waiting);
    if (connection.fd < 0) {
        probe.answer = connection.failure;
        return probe;
    }
    OwnedFd fd(connection.fd);
    probe.answer = sendAll(fd.get(), opening, waiting) ? readAnswer(fd.get(), waiting, received, judge)
                                                       : ServerAnswer::silent;
    if (probe.answer == ServerAnswer::alive)
        probe.connection = std::move(fd);
    return probe;
}

sockaddr_un unixAddress(const std::string& path, bool abstract, socklen_t& size)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t room = sizeof address.sun_path - (abstract ? 1 : 0) - 1;
    const size_t length = std::min(path.size(), room);
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), length);
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + length +
                                  (abstract ? 0 : 1));
    return address;
}

} // namespace

OwnedFd::OwnedFd(OwnedFd&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OwnedFd::~OwnedFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ServerProbe askXServer(const std::string& display, std::chrono::milliseconds patience)
{
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.empty() ? nullptr : display.c_str(), &host, &number, nullptr))
        return {};
    const std::string hostName = host;
    std::free(host);
    const std::string numberText = std::to_string(number);
    auto ask = [&](const sockaddr* address, socklen_t size) {
        const auto [family, key] = authorisationAddress(address);
        std::vector<unsigned char> received;
        ServerProbe probe = askAt(address, size, xOpening(xAuthorisation(family, key, numberText)), patience,
                                  judgeXAnswer, received);
        if (probe.answer == ServerAnswer::alive && received[0] != 1) {
            probe.answer = ServerAnswer::refused;
            probe.reason = serverWords(received);
        }
        return probe;
    };
    if (hostName.empty() || hostName == "unix") {
        // The abstract name first, as libxcb tries it, then the file.
        const std::string path = "/tmp/.X11-unix/X" + numberText;
        for (const bool abstract : {true, false}) {
            socklen_t size = 0;
            const sockaddr_un address = unixAddress(path, abstract, size);
            ServerProbe probe = ask(reinterpret_cast<const sockaddr*>(&address), size);
            if (probe.answer != ServerAnswer::nobody)
                return probe;
        }
        return {};
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0)
        return {};
    ServerProbe probe;
    for (const addrinfo* entry = found; entry && probe.answer == ServerAnswer::nobody; entry = entry->ai_next)
        probe = ask(entry->ai_addr, entry->ai_addrlen);
    ::freeaddrinfo(found);
    return probe;
}

std::string waylandSocketPath()
{
    // A socket handed down is Qt's alone.
    if (std::getenv("WAYLAND_SOCKET"))
        return {};
    const char* set = std::getenv("WAYLAND_DISPLAY");
    const std::string name = set && *set ? set : "wayland-0";
    if (name.front() == '/')
        return name;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir)
        return {};
    return std::string(runtimeDir) + '/' + name;
}

ServerProbe askWaylandCompositor(std::chrono::milliseconds patience)
{
    const std::string path = waylandSocketPath();
    socklen_t size = 0;
    const sockaddr_un address = unixAddress(path, false, size);
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return {};
    // wl_display.sync (opcode 0) with the new callback 2, 12 bytes, in the host's order.
    std::vector<unsigned char> sync(12);
    const std::uint32_t words[3] = {1, (12U << 16) | 0U, 2};
    std::memcpy(sync.data(), words, sizeof words);
    std::vector<unsigned char> received;
    return askAt(reinterpret_cast<const sockaddr*>(&address), size, sync, patience, judgeWaylandAnswer,
                 received);
}

} // namespace pelkin
