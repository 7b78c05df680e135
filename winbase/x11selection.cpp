#include "winbase/x11selection.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace pelkin {
namespace {

using namespace std::chrono_literals;

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <class T> using XcbPointer = std::unique_ptr<T, FreeDeleter>;

// An idle wait looks this often whether the owner is still there, so one that
// ends mid-transfer costs no full timeout.
constexpr auto ownerCheckInterval = 200ms;

// A burst of presses costs one wait; a program that was only busy is asked
// again after this, even without a new copy.
constexpr auto failureMemory = 30s;

// What one GetProperty reads, in 32-bit units: a huge text comes in pieces.
constexpr std::uint32_t propertyPiece = 1u << 18;

constexpr std::string_view propertyName = "PELKIN_SELECTION";

} // namespace

X11Selection::X11Selection(const char* displayName, xcb_connection_t* qtConnection)
    : connection_(xcb_connect(displayName, nullptr))
{
    if (xcb_connection_has_error(connection_) || !qtConnection)
        return;
    const xcb_setup_t* setup = xcb_get_setup(qtConnection);
    qtIdBase_ = setup->resource_id_base;
    qtIdMask_ = setup->resource_id_mask;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    clipboard_ = atom("CLIPBOARD");
    targets_ = atom("TARGETS");
    incr_ = atom("INCR");
    property_ = atom(propertyName);
    for (std::size_t i = 0; i < formatAtoms_.size(); ++i)
        formatAtoms_[i] = atom(selectionFormatNames[i]);
    // Qt may have been given another display than $DISPLAY; the atom just made
    // here has the same number on Qt's connection only if both reach one server.
    XcbPointer<xcb_intern_atom_reply_t> there(xcb_intern_atom_reply(
        qtConnection, xcb_intern_atom(qtConnection, 1, propertyName.size(), propertyName.data()), nullptr));
    sameServer_ = property_ != XCB_ATOM_NONE && there && there->atom == property_;
}

X11Selection::~X11Selection()
{
    xcb_disconnect(connection_);
}

bool X11Selection::usable() const
{
    return sameServer_ && xcb_connection_has_error(connection_) == 0;
}

std::uint32_t X11Selection::atom(std::string_view name)
{
    XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, name.size(), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::uint32_t X11Selection::owner()
{
    XcbPointer<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

bool X11Selection::ownedHere()
{
    const std::uint32_t window = owner();
    return window != XCB_WINDOW_NONE && qtIdMask_ != 0 && (window & ~qtIdMask_) == qtIdBase_;
}

std::optional<QString> X11Selection::text(FileAddresses addresses, qsizetype enough, Clock::duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    watchedOwner_ = owner();
    if (watchedOwner_ == XCB_WINDOW_NONE)
        return std::nullopt;
    if (watchedOwner_ == failedOwner_ && Clock::now() - failedAt_ < failureMemory)
        return std::nullopt;
    // A window per paste: whatever a late owner still sends to the last one
    // cannot be taken for this paste's answer.
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    std::optional<QString> result = textFrom(window, addresses, enough, deadline);
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
    return result;
}

std::optional<QString> X11Selection::textFrom(xcb_window_t window, FileAddresses addresses, qsizetype enough,
                                              Clock::time_point deadline)
{
    Reply offered;
    if (fetch(window, targets_, selectionTextLimit, deadline, offered) != Outcome::delivered ||
        offered.format != 32)
        return std::nullopt;
    std::vector<xcb_atom_t> atoms(offered.bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), offered.bytes.constData(), atoms.size() * sizeof(xcb_atom_t));

    for (std::size_t i = 0; i < formatAtoms_.size(); ++i) {
        const auto format = static_cast<SelectionFormat>(i);
        if (format == SelectionFormat::fileAddresses && addresses == FileAddresses::asNoText)
            continue;
        if (formatAtoms_[i] == XCB_ATOM_NONE ||
            std::find(atoms.begin(), atoms.end(), formatAtoms_[i]) == atoms.end())
            continue;
        // Whatever the owner has beyond what can matter stays unread, and goes
        // with the window.
        Reply data;
        if (fetch(window, formatAtoms_[i], selectionBytesFor(format, enough), deadline, data) !=
            Outcome::delivered)
            return std::nullopt;
        return selectionText(format, data.bytes, data.cut);
    }
    return std::nullopt;
}

X11Selection::Outcome X11Selection::failed()
{
    failedOwner_ = watchedOwner_;
    failedAt_ = Clock::now();
    return Outcome::failed;
}

X11Selection::Outcome X11Selection::fetch(xcb_window_t window, xcb_atom_t target, qsizetype limit,
                                          Clock::time_point deadline, Reply& reply)
{
    xcb_delete_property(connection_, window, property_);
    xcb_convert_selection(connection_, window, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    xcb_atom_t answer = XCB_ATOM_NONE;
    const bool answered = waitFor(
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor != window || notify.target != target)
                return false;
            answer = notify.property;
            return true;
        },
        deadline);
    if (!answered)
        return failed();
    if (answer == XCB_ATOM_NONE)
        return Outcome::refused;
    if (!readProperty(window, limit, reply))
        return failed();
    if (reply.type == XCB_ATOM_NONE)
        return Outcome::refused; // it said it wrote the answer, but wrote none
    if (reply.type == incr_)
        return readIncrementally(window, limit, deadline, reply);
    return Outcome::delivered;
}

// The owner writes the next piece once we have deleted the last one (reading
// deletes it); an empty piece ends the text.
X11Selection::Outcome X11Selection::readIncrementally(xcb_window_t window, qsizetype limit,
                                                      Clock::time_point deadline, Reply& reply)
{
    QByteArray whole;
    for (;;) {
        const bool written = waitFor(
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return change.window == window && change.atom == property_ &&
                    change.state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline);
        if (!written || !readProperty(window, limit - whole.size(), reply))
            return failed();
        whole.append(reply.bytes);
        if (reply.bytes.isEmpty() || reply.cut || whole.size() >= limit) {
            reply.cut = reply.cut || !reply.bytes.isEmpty();
            reply.bytes = std::move(whole);
            return Outcome::delivered;
        }
    }
}

bool X11Selection::readProperty(xcb_window_t window, qsizetype limit, Reply& reply)
{
    reply.bytes.clear();
    reply.cut = false;
    for (std::uint32_t offset = 0;;) {
        // In 32-bit units, and never more than is left to the limit.
        const auto left = std::uint32_t((std::max<qsizetype>(limit - reply.bytes.size(), 1) + 3) / 4);
        XcbPointer<xcb_get_property_reply_t> piece(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window, property_, XCB_GET_PROPERTY_TYPE_ANY, offset,
                             std::min(left, propertyPiece)),
            nullptr));
        if (!piece)
            return false;
        reply.type = piece->type;
        reply.format = piece->format;
        const int length = xcb_get_property_value_length(piece.get());
        reply.bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())), length);
        offset += std::uint32_t(length) / 4;
        // Only the read that reaches the end deletes the property.
        if (piece->bytes_after == 0)
            return true;
        if (reply.bytes.size() >= limit || length == 0) {
            reply.cut = true;
            return true;
        }
    }
}

template <class Wanted> bool X11Selection::waitFor(Wanted wanted, Clock::time_point deadline)
{
    for (;;) {
        // An owner that keeps sending cannot hold us past the deadline either.
        while (XcbPointer<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            if (Clock::now() >= deadline)
                return false;
            if (wanted(*event))
                return true;
        }
        if (!usable())
            return false;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const auto slice =
            std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, ownerCheckInterval));
        pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(slice.count())) == 0 && owner() != watchedOwner_)
            return false;
    }
}

} // namespace pelkin
