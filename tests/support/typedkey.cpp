/*
 * Turns one character into a key: the switch takes the fixed ones, then operators are tried, then
 * digits.
 */
#include "tests/support/typedkey.h"

namespace pelkin {

std::optional<Key> digitKey(char digit)
{
    if (digit < '0' || digit > '9')
        return std::nullopt;
    // Relies on Key listing the digits in a row from digit0: '7' gives digit0 + 7.
    return static_cast<Key>(static_cast<int>(Key::digit0) + (digit - '0'));
}

std::optional<Key> typedKey(char typed, char separator)
{
    switch (typed) {
    case '\b': return Key::backspace;
    case '\r':
    case '=': return Key::equals;
    case '\x1b': return Key::clear;
    case '%': return Key::percent;
    case '@': return Key::squareRoot;
    case ',':
    case '.':
        // With ',' as the separator, '.' presses nothing, and the other way round.
        if (typed == separator)
            return Key::separator;
        return std::nullopt;
    default:
        if (auto op = operatorKey(typed))
            return op;
        return digitKey(typed);
    }
}

} // namespace pelkin
