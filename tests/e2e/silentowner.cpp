// silentowner MODE [TEXT [DELAY|SIZE]]: takes the CLIPBOARD selection and serves it as MODE
// says, so a paste can be tried against owners that fail it:
//   never     answers nothing, as a hung program would
//   formats   names its formats but never sends the text
//   dies      names its formats and ends when the text is asked for
//   slowincr  sends the text in one-byte pieces, one every 2 s
//   incr      sends the text in one-byte pieces without delay
//   endless   as incr, but starts the text over instead of ending it
//   recopies  as formats until the program that asked for the text gives up
//             (its window goes), then takes the clipboard anew, as a copy in
//             the same window would, prints "recopied" and serves as incr
//   leaves    as formats until the program that asked for the text gives up,
//             then prints "left" and ends, so its place on the server is free
//   late      sends the text in one go, DELAY milliseconds after it is asked
//   targets   names its formats in a list of SIZE bytes, sent in pieces, whose
//             last entry alone is the text's format; sends the text in one go
// TEXT is "4" unless given, DELAY 4000, SIZE 16 MiB. Prints "owner" once it holds the selection (and its
// window's id on standard error), "dying"
// as it ends for "dies", and "lost" when another program takes the selection,
// and then ends.
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { never, formats, dies, slowincr, incr, endless, recopies, leaves, late, targets };

struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    std::size_t sent = 0;
    bool pieceWanted = false;
    Clock::time_point due;
    // A list of formats; empty for the text.
    std::vector<xcb_atom_t> atoms = {};
};

struct LateAnswer {
    xcb_selection_request_event_t request;
    Clock::time_point due;
};

struct Owner {
    xcb_connection_t* connection;
    xcb_window_t window;
    Mode mode;
    std::string text;
    xcb_atom_t clipboard, targets, utf8, incr;
    std::vector<Transfer> transfers;
    xcb_window_t askedBy = XCB_WINDOW_NONE;
    Clock::duration delay = std::chrono::milliseconds(4000);
    std::size_t targetsBytes = std::size_t(16) << 20;
    std::vector<LateAnswer> lateAnswers = {};
};

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

xcb_atom_t intern(xcb_connection_t* connection, std::string_view name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.data()), nullptr);
    if (!reply) {
        std::fprintf(stderr, "silentowner: no atom %s\n", name.data());
        std::exit(1);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void answer(Owner& owner, const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(owner.connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
}

void serveText(Owner& owner, const xcb_selection_request_event_t& request)
{
    switch (owner.mode) {
    case Mode::never:
    case Mode::formats:
        return;
    case Mode::dies:
        say("dying");
        std::exit(0);
    case Mode::recopies:
    case Mode::leaves: {
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(owner.connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        owner.askedBy = request.requestor;
        return;
    }
    case Mode::late:
        owner.lateAnswers.push_back({request, Clock::now() + owner.delay});
        return;
    case Mode::targets:
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            owner.utf8, 8, owner.text.size(), owner.text.data());
        answer(owner, request, request.property);
        return;
    case Mode::slowincr:
    case Mode::incr:
    case Mode::endless:
        break;
    }
    // The requestor deletes each piece once read; that is our cue for the next.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(owner.connection, request.requestor, XCB_CW_EVENT_MASK, &events);
    const std::uint32_t size = owner.text.size();
    xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        owner.incr, 32, 1, &size);
    answer(owner, request, request.property);
    owner.transfers.push_back({request.requestor, request.property, 0, false, Clock::time_point()});
}

void serve(Owner& owner, const xcb_selection_request_event_t& request)
{
    if (owner.mode == Mode::never)
        return;
    if (request.target == owner.targets && owner.mode == Mode::targets) {
        std::vector<xcb_atom_t> atoms(owner.targetsBytes / sizeof(xcb_atom_t), owner.targets);
        atoms.back() = owner.utf8;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(owner.connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        const std::uint32_t size = owner.targetsBytes;
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            owner.incr, 32, 1, &size);
        answer(owner, request, request.property);
        owner.transfers.push_back(
            {request.requestor, request.property, 0, false, Clock::time_point(), std::move(atoms)});
    } else if (request.target == owner.targets) {
        const xcb_atom_t offered[] = {owner.targets, owner.utf8};
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            XCB_ATOM_ATOM, 32, 2, offered);
        answer(owner, request, request.property);
    } else if (request.target == owner.utf8) {
        serveText(owner, request);
    } else {
        answer(owner, request, XCB_ATOM_NONE);
    }
}

void pieceRead(Owner& owner, const xcb_property_notify_event_t& change)
{
    if (change.state != XCB_PROPERTY_DELETE)
        return;
    for (Transfer& transfer : owner.transfers) {
        if (transfer.requestor == change.window && transfer.property == change.atom) {
            transfer.pieceWanted = true;
            transfer.due =
                Clock::now() + (owner.mode == Mode::slowincr ? std::chrono::seconds(2) : Clock::duration());
        }
    }
}

void handle(Owner& owner, const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST:
        serve(owner, reinterpret_cast<const xcb_selection_request_event_t&>(event));
        break;
    case XCB_PROPERTY_NOTIFY:
        pieceRead(owner, reinterpret_cast<const xcb_property_notify_event_t&>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        if (owner.mode == Mode::recopies &&
            reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner.askedBy) {
            xcb_set_selection_owner(owner.connection, owner.window, owner.clipboard, XCB_CURRENT_TIME);
            owner.mode = Mode::incr;
            xcb_flush(owner.connection);
            say("recopied");
        } else if (owner.mode == Mode::leaves &&
                   reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner.askedBy) {
            say("left");
            std::exit(0);
        }
        break;
    case XCB_SELECTION_CLEAR:
        say("lost");
        std::exit(0);
    default:
        break; // errors from requestors that are gone, among others
    }
}

// Sends the pieces that are due; an empty piece ends a transfer.
void sendPieces(Owner& owner)
{
    const Clock::time_point now = Clock::now();
    for (Transfer& transfer : owner.transfers) {
        if (!transfer.pieceWanted || transfer.due > now)
            continue;
        if (!transfer.atoms.empty()) {
            // 64 KiB a piece, in whole atoms.
            const std::size_t left = transfer.atoms.size() - transfer.sent;
            const auto length = std::uint32_t(std::min<std::size_t>(left, 16384));
            xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, transfer.requestor,
                                transfer.property, XCB_ATOM_ATOM, 32, length,
                                transfer.atoms.data() + transfer.sent);
            transfer.sent += length;
            transfer.pieceWanted = false;
            if (length == 0)
                transfer.requestor = XCB_WINDOW_NONE;
            continue;
        }
        if (owner.mode == Mode::endless && transfer.sent == owner.text.size())
            transfer.sent = 0;
        const std::uint32_t length = transfer.sent < owner.text.size() ? 1 : 0;
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            owner.utf8, 8, length, owner.text.data() + transfer.sent);
        transfer.sent += length;
        transfer.pieceWanted = false;
        if (length == 0)
            transfer.requestor = XCB_WINDOW_NONE;
    }
    std::erase_if(owner.transfers,
                  [](const Transfer& transfer) { return transfer.requestor == XCB_WINDOW_NONE; });
}

// Answers the late requests that are due, whether or not their asker still waits.
void sendLateAnswers(Owner& owner)
{
    const Clock::time_point now = Clock::now();
    for (const LateAnswer& late : owner.lateAnswers) {
        if (late.due > now)
            continue;
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, late.request.requestor,
                            late.request.property, owner.utf8, 8, owner.text.size(), owner.text.data());
        answer(owner, late.request, late.request.property);
    }
    std::erase_if(owner.lateAnswers, [now](const LateAnswer& late) { return late.due <= now; });
}

int waitMilliseconds(const Owner& owner)
{
    int wait = -1;
    const Clock::time_point now = Clock::now();
    const auto until = [&](Clock::time_point due) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(std::max(due - now, Clock::duration()));
        wait = wait < 0 ? int(left.count()) : std::min(wait, int(left.count()));
    };
    for (const Transfer& transfer : owner.transfers) {
        if (transfer.pieceWanted)
            until(transfer.due);
    }
    for (const LateAnswer& late : owner.lateAnswers)
        until(late.due);
    return wait;
}

std::optional<Mode> modeNamed(std::string_view name)
{
    const std::pair<std::string_view, Mode> modes[] = {
        {"never", Mode::never},       {"formats", Mode::formats}, {"dies", Mode::dies},
        {"slowincr", Mode::slowincr}, {"incr", Mode::incr},       {"endless", Mode::endless},
        {"recopies", Mode::recopies}, {"leaves", Mode::leaves},   {"late", Mode::late},
        {"targets", Mode::targets}};
    for (const auto& [known, mode] : modes) {
        if (name == known)
            return mode;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::optional<Mode> mode = argc >= 2 ? modeNamed(argv[1]) : std::nullopt;
    if (!mode) {
        std::fprintf(
            stderr,
            "usage: silentowner never|formats|dies|slowincr|incr|endless|recopies|leaves|late|targets "
            "[TEXT [DELAY|SIZE]]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "silentowner: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    Owner owner{connection,
                xcb_generate_id(connection),
                *mode,
                argc >= 3 ? argv[2] : "4",
                intern(connection, "CLIPBOARD"),
                intern(connection, "TARGETS"),
                intern(connection, "UTF8_STRING"),
                intern(connection, "INCR"),
                {}};
    if (argc >= 4 && *mode == Mode::targets)
        owner.targetsBytes = std::max<std::size_t>(std::strtoull(argv[3], nullptr, 10), sizeof(xcb_atom_t));
    else if (argc >= 4)
        owner.delay = std::chrono::milliseconds(std::atoi(argv[3]));
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner.window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    xcb_set_selection_owner(connection, owner.window, owner.clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* holder = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, owner.clipboard), nullptr);
    const bool owns = holder && holder->owner == owner.window;
    std::free(holder);
    if (!owns) {
        std::fprintf(stderr, "silentowner: could not take the clipboard\n");
        return 1;
    }
    // The id first: whoever reads "owner" finds it written.
    std::fprintf(stderr, "window 0x%x\n", static_cast<unsigned>(owner.window));
    say("owner");

    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        ::poll(&watch, 1, waitMilliseconds(owner));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(owner, *event);
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 1;
        sendPieces(owner);
        sendLateAnswers(owner);
        xcb_flush(connection);
    }
}
