#pragma once

#include "app/glyphs.h"
#include "calc/keys.h"
#include "currency/currencytable.h"

#include <QKeyCombination>

class QWidget;

#include <optional>
#include <span>
#include <variant>

namespace pelkin {

// The look of a key's caption, which dressKeys() sets on each key: the
// window's text colour, or bold blue at one of four pixel sizes.
enum class Face { window, blue8, blue13, blue21, blue27 };

// A control of the window that acts as a key: its name in the form, what a
// click does, whether its hint names the character that types its key (as it
// names a shortcut), its shortcut (none when empty), its glyph in place of a
// caption, and its face (none for the display). The characters that type a key
// are the engine's (calc/keys.h).
struct KeyControl {
    const char* name;
    std::variant<Key, Conversion> action;
    bool hintNamesTyped;
    QKeyCombination shortcut;
    std::optional<Glyph> glyph;
    std::optional<Face> face;
};

// Every key of the panel and the display, the one place that says what they do.
std::span<const KeyControl> keyControls();

// The control of `form` that the row names. A row whose control the form lacks
// is a fault of the build: a debug build stops here, and a test finds it.
QWidget* formControl(const QWidget& form, const KeyControl& control);

} // namespace pelkin
