#pragma once

#include "tests/localized.h"
#include "tests/support/calculatorinside.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pelkin::test {

// One button of the window by its key name (calc/keys.h). A run of digits and
// "," types them one button at a time; PASTE:<text> pastes <text>, NOCLIP a
// clipboard without text.
inline void pressKey(Calculator& calc, std::string_view key)
{
    if (const std::optional<Key> named = keyNamed(key))
        return calc.press(*named);
    if (key.starts_with("PASTE:"))
        return calc.paste(key.substr(6));
    if (key == "NOCLIP")
        return calc.paste(std::nullopt);
    for (char c : key) {
        if (const std::optional<Key> single = keyNamed(std::string_view(&c, 1)))
            calc.press(*single);
        else
            ADD_FAILURE() << "no key named \"" << key << "\"";
    }
}

// What the keyboard types, one character at a time, through the keyboard map.
inline void typeKeys(Calculator& calc, std::string_view typed)
{
    for (char c : typed)
        if (const std::optional<Key> key = typedKey(c, separatorOf(calc)))
            calc.press(*key);
}

// Presses blank-separated keys and calls `after` with each key once it is done.
template <class After> void pressEach(Calculator& calc, std::string_view keys, After after)
{
    while (!keys.empty()) {
        std::size_t blank = keys.find(' ');
        std::string_view key = keys.substr(0, blank);
        keys = blank == std::string_view::npos ? std::string_view() : keys.substr(blank + 1);
        if (key.empty())
            continue;
        pressKey(calc, key);
        after(key);
    }
}

inline void press(Calculator& calc, std::string_view keys)
{
    pressEach(calc, keys, [](std::string_view) {});
}

// The display after every key, joined by "|".
inline std::string trace(Calculator& calc, std::string_view keys)
{
    std::string out;
    pressEach(calc, keys, [&](std::string_view) {
        if (!out.empty())
            out += '|';
        out += calc.caption();
    });
    return out;
}

} // namespace pelkin::test
