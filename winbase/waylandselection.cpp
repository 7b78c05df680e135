#include "winbase/waylandselection.h"

#include "winbase/clipboardformat.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pelkin {
namespace {

class Pipe {
public:
    Pipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool open() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeEnd(int end)
    {
        if (fds_[end] >= 0)
            ::close(fds_[end]);
        fds_[end] = -1;
    }

private:
    int fds_[2];
};

enum class Read { whole, cut, failed };

// Reads `fd` until the owner closes it, `limit` bytes have come, or the
// deadline passes.
Read readPipe(int fd, qsizetype limit, WaylandSelection::Clock::time_point deadline, QByteArray& bytes)
{
    using namespace std::chrono;
    char piece[1 << 16];
    for (;;) {
        if (bytes.size() >= limit)
            return Read::cut;
        const auto left = ceil<milliseconds>(deadline - WaylandSelection::Clock::now());
        if (left <= milliseconds::zero())
            return Read::failed;
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Read::failed;
        const auto wanted = static_cast<std::size_t>(std::min<qsizetype>(sizeof piece, limit - bytes.size()));
        const ssize_t got = ::read(fd, piece, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? Read::whole : Read::failed;
        bytes.append(piece, got);
    }
}

} // namespace

WaylandSelection::WaylandSelection(wl_display* display)
    : display_(display)
{
    if (!display_)
        return;
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    static const wl_registry_listener registryListener = {
        &WaylandSelection::global,
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry_, &registryListener, this);
    if (wl_display_roundtrip_queue(display_, queue_) < 0 || !seat_ || !manager_)
        return;
    device_ = wl_data_device_manager_get_data_device(manager_, seat_);
    static const wl_data_device_listener deviceListener = {
        &WaylandSelection::newOffer,
        [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
        [](void*, wl_data_device*) {},
        [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_data_device*) {},
        &WaylandSelection::selection,
    };
    wl_data_device_add_listener(device_, &deviceListener, this);
    // A compositor may tell a new device the current selection at once.
    wl_display_roundtrip_queue(display_, queue_);
}

WaylandSelection::~WaylandSelection()
{
    // Offers still on the queue are ours to destroy too.
    catchUp();
    for (const Offer& offer : offers_)
        wl_data_offer_destroy(offer.offer);
    if (device_)
        wl_data_device_destroy(device_);
    if (manager_)
        wl_data_device_manager_destroy(manager_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (wrapper_)
        wl_proxy_wrapper_destroy(wrapper_);
    if (queue_)
        wl_event_queue_destroy(queue_);
}

void WaylandSelection::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t)
{
    auto* self = static_cast<WaylandSelection*>(data);
    const std::string_view named(interface);
    // Version 1 has all a paste needs.
    if (named == wl_seat_interface.name && !self->seat_)
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (named == wl_data_device_manager_interface.name && !self->manager_)
        self->manager_ = static_cast<wl_data_device_manager*>(
            wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
}

void WaylandSelection::newOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* self = static_cast<WaylandSelection*>(data);
    static const wl_data_offer_listener offerListener = {
        &WaylandSelection::offered,
        [](void*, wl_data_offer*, std::uint32_t) {},
        [](void*, wl_data_offer*, std::uint32_t) {},
    };
    wl_data_offer_add_listener(offer, &offerListener, self);
    self->offers_.push_back({offer, {}});
}

void WaylandSelection::offered(void* data, wl_data_offer* offer, const char* type)
{
    if (Offer* known = static_cast<WaylandSelection*>(data)->find(offer))
        known->types.emplace_back(type);
}

void WaylandSelection::selection(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* self = static_cast<WaylandSelection*>(data);
    // Every other offer is over: an earlier selection, or a drag that left.
    std::erase_if(self->offers_, [offer](const Offer& known) {
        if (known.offer == offer)
            return false;
        wl_data_offer_destroy(known.offer);
        return true;
    });
    self->current_ = offer;
    ++self->generation_;
}

WaylandSelection::Offer* WaylandSelection::find(wl_data_offer* offer)
{
    const auto known = std::find_if(offers_.begin(), offers_.end(),
                                    [offer](const Offer& held) { return held.offer == offer; });
    return known == offers_.end() ? nullptr : &*known;
}

bool WaylandSelection::selectionChangedSince(std::uint64_t generation)
{
    // The compositor withdraws a dead owner's offer before it answers
    // anything we ask after the owner's end.
    return wl_display_roundtrip_queue(display_, queue_) < 0 || generation_ != generation;
}

void WaylandSelection::catchUp()
{
    if (queue_)
        wl_display_dispatch_queue_pending(display_, queue_);
}

std::optional<QString> WaylandSelection::text(FileAddresses addresses, qsizetype enough,
                                              Clock::duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    // Qt has read what the compositor sent before the key that asked for this
    // paste; it waits on our queue.
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0)
        return std::nullopt;
    const Offer* offer = find(current_);
    // A burst of presses against an owner that failed costs one wait.
    if (!offer || generation_ == failedGeneration_)
        return std::nullopt;
    for (std::size_t i = 0; i < selectionFormatNames.size(); ++i) {
        const auto format = static_cast<SelectionFormat>(i);
        if (format == SelectionFormat::fileAddresses && addresses == FileAddresses::asNoText)
            continue;
        const std::string name(selectionFormatNames[i]);
        if (std::find(offer->types.begin(), offer->types.end(), name) == offer->types.end())
            continue;
        Pipe pipe;
        if (!pipe.open())
            return std::nullopt;
        wl_data_offer_receive(offer->offer, name.c_str(), pipe.writeEnd());
        wl_display_flush(display_);
        // Only the owner may hold the writing end, or the end never comes.
        pipe.closeEnd(1);
        const std::uint64_t asked = generation_;
        QByteArray bytes;
        // What the owner has beyond what can matter stays unread; closing the
        // pipe tells it so.
        const Read read = readPipe(pipe.readEnd(), selectionBytesFor(format, enough), deadline, bytes);
        if (read == Read::failed) {
            failedGeneration_ = generation_;
            return std::nullopt;
        }
        // An owner that dies before it writes ends the pipe as an empty text
        // does; only the selection it leaves behind tells the two apart.
        if (bytes.isEmpty() && selectionChangedSince(asked))
            return std::nullopt;
        return selectionText(format, bytes, read == Read::cut);
    }
    return std::nullopt;
}

} // namespace pelkin
