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

} // namespace pelkin
