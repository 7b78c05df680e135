#pragma once

#include "app/glyphs.h"
#include "calc/keys.h"
#include "currency/currencytable.h"

#include <QKeyCombination>

class QWidget;

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <variant>

namespace pelkin {

// The look of a key's caption, which dressKeys() sets on each key: the
// window's text colour, or bold blue at one of four pixel sizes.
enum class Face { window, blue8, blue13, blue21, blue27 };

// The keyboard's keys that press a control through the keyboard map, by Qt's
// name for each: Qt names a key that types a character by that character.
struct TypedKeys {
    constexpr TypedKeys() = default;
    constexpr TypedKeys(std::initializer_list<Qt::Key> list)
        : count(list.size())
    {
        if (list.size() > keys.size())
            throw "more typed keys than a row holds";
        std::copy(list.begin(), list.end(), keys.begin());
    }
    constexpr std::span<const Qt::Key> list() const { return {keys.data(), count}; }

    std::array<Qt::Key, 3> keys{};
    std::size_t count = 0;
    // The control's hint names the first key, as it names a shortcut.
    bool hinted = false;
};

// A control of the window that acts as a key: its name in the form, what a
// click does, its keys in the keyboard map, its shortcut beside the map (none
// when empty), its glyph in place of a caption, and its face (none for the
// display).
struct KeyControl {
    const char* name;
    std::variant<Key, Conversion> action;
    TypedKeys typed;
    QKeyCombination shortcut;
    std::optional<Glyph> glyph;
    std::optional<Face> face;
};

// Every key of the panel and the display, the one place that says what they do.
std::span<const KeyControl> keyControls();

// What a Qt key presses through the keyboard map, if anything. Comma and period
// are both the separator's keys, but only the separator of this moment presses it.
std::optional<Key> mappedKey(int qtKey, char separator);

// The control of `form` that the row names. A row whose control the form lacks
// is a fault of the build: a debug build stops here, and a test finds it.
QWidget* formControl(const QWidget& form, const KeyControl& control);

} // namespace pelkin
