#pragma once

#include "winbase/clipboard.h"
#include "winbase/clipboardformat.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

struct xcb_connection_t;

namespace pelkin {

// Reads the CLIPBOARD selection over a connection of its own. Qt asks an owner
// on its shared connection and gives every question its own timeout, then
// reports a silent owner as an empty text; here one deadline covers the whole
// paste, and "no text in time" stays apart from "an empty text".
class X11Selection {
public:
    using Clock = std::chrono::steady_clock;

    // `qtConnection` is the one the windows use; an owner window made on it
    // is ours, and is never asked over this connection.
    X11Selection(const char* displayName, xcb_connection_t* qtConnection);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // Connected, to the server the windows are on.
    bool usable() const;
    // Whether the clipboard's current owner is a window of this process.
    bool ownedHere();
    // nullopt when the owner offers no text or does not deliver it in time;
    // the text may come cut anywhere after its first `enough` characters.
    std::optional<QString> text(FileAddresses addresses, qsizetype enough, Clock::duration timeout);
    // Someone copied anew: a failed owner may be asked again.
    void forgetFailure() { failedOwner_ = 0; }

private:
    struct Reply {
        std::uint32_t type = 0;
        std::uint8_t format = 0;
        QByteArray bytes;
        bool cut = false; // the owner had more
    };
    enum class Outcome { delivered, refused, failed };

    std::uint32_t atom(std::string_view name);
    std::uint32_t owner();
    Outcome failed();
    Outcome fetch(std::uint32_t window, std::uint32_t target, qsizetype limit, Clock::time_point deadline,
                  Reply& reply);
    Outcome readIncrementally(std::uint32_t window, qsizetype limit, Clock::time_point deadline,
                              Reply& reply);
    bool readProperty(std::uint32_t window, qsizetype limit, Reply& reply);
    template <class Wanted> bool waitFor(Wanted wanted, Clock::time_point deadline);
    std::optional<QString> textFrom(std::uint32_t window, FileAddresses addresses, qsizetype enough,
                                    Clock::time_point deadline);

    xcb_connection_t* connection_ = nullptr;
    bool sameServer_ = false;
    std::uint32_t qtIdBase_ = 0;
    std::uint32_t qtIdMask_ = 0;
    std::uint32_t root_ = 0;
    std::uint32_t clipboard_ = 0;
    std::uint32_t targets_ = 0;
    std::uint32_t incr_ = 0;
    std::uint32_t property_ = 0;
    std::array<std::uint32_t, 5> formatAtoms_{}; // by SelectionFormat
    std::uint32_t watchedOwner_ = 0;
    std::uint32_t failedOwner_ = 0;
    Clock::time_point failedAt_;
};

} // namespace pelkin
