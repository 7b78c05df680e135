#pragma once

#include "winbase/clipboard.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_seat;

namespace pelkin {

// Reads the Wayland clipboard on Qt's connection through a data device of its
// own, on a queue of its own. Qt reads an offer's pipe to its end, whatever
// its size, and takes an owner that never writes for an empty text; here one
// deadline covers the paste, no more is read than can matter, and "no text in
// time" stays apart from "an empty text".
class WaylandSelection {
public:
    using Clock = std::chrono::steady_clock;

    explicit WaylandSelection(wl_display* display);
    ~WaylandSelection();
    WaylandSelection(const WaylandSelection&) = delete;
    WaylandSelection& operator=(const WaylandSelection&) = delete;

    // The compositor gave a data device.
    bool usable() const { return device_ != nullptr; }
    // nullopt when the clipboard offers no text, or its owner does not deliver
    // it in time or goes without delivering it; the text may come cut anywhere
    // after its first `enough` characters.
    std::optional<QString> text(FileAddresses addresses, qsizetype enough, Clock::duration timeout);
    // Takes in what the compositor has said since: each new copy brings an
    // offer, which would otherwise wait on our queue until the next paste.
    void catchUp();

private:
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::vector<std::string> types;
    };

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void newOffer(void* data, wl_data_device* device, wl_data_offer* offer);
    static void offered(void* data, wl_data_offer* offer, const char* type);
    static void selection(void* data, wl_data_device* device, wl_data_offer* offer);
    Offer* find(wl_data_offer* offer);
    // Whether a new selection, or none, has come since `generation`.
    bool selectionChangedSince(std::uint64_t generation);

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr; // the display, with its requests' replies on our queue
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_data_device* device_ = nullptr;
    std::vector<Offer> offers_;
    wl_data_offer* current_ = nullptr;
    // Each new selection counts one up: a new copy deserves to be asked, even
    // by the owner that failed.
    std::uint64_t generation_ = 0;
    std::uint64_t failedGeneration_ = ~std::uint64_t(0);
};

} // namespace pelkin
