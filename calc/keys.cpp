#include "calc/keys.h"

#include <array>

namespace pelkin {
namespace {

constexpr std::array<std::string_view, keyCount> names = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    ",",
    "+", "-", "*", "/",
    "=", "%", "SQRT", "+/-", "BS",
    "CE", "CL",
    "MC", "MR", "MS", "M+",
    "ROUND", "DISPLAY",
};

} // namespace

std::string_view keyName(Key key)
{
    return names.at(static_cast<std::size_t>(key));
}

std::optional<Key> digitKey(char digit)
{
    if (digit < '0' || digit > '9')
        return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::digit0) + (digit - '0'));
}

std::optional<Key> operatorKey(char op)
{
    switch (op) {
    case '+': return Key::plus;
    case '-': return Key::minus;
    case '*': return Key::multiply;
    case '/': return Key::divide;
    default: return std::nullopt;
    }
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
