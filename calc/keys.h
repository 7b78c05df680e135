#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pelkin {

// Every key of the calculator, whether a button, a typed character or a test's
// name for it reaches it: Calculator::press(Key) runs its handler.
enum class Key {
    digit0,
    digit1,
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9,
    separator,
    plus,
    minus,
    multiply,
    divide,
    equals,
    percent,
    squareRoot,
    changeSign,
    backspace,
    clearEntry,
    clear,
    memoryClear,
    memoryRecall,
    memoryStore,
    memoryAdd,
    round,
    displayClick,
};

inline constexpr int keyCount = static_cast<int>(Key::displayClick) + 1;

// A key's short name, as tests, benchmarks and traces write it ("," for the
// separator whatever the locale), and the characters that type it, the first
// being the one it is known by. Backspace, Return and Esc type '\b', '\r' and
// '\x1b', as Ctrl+H, Ctrl+M and Ctrl+[ do; Delete types no character.
struct KeyRow {
    Key key;
    std::string_view name;
    std::string_view typedBy;
};

// clang-format off
inline constexpr std::array<KeyRow, keyCount> keyRows = {{
    {Key::digit0, "0", "0"},
    {Key::digit1, "1", "1"},
    {Key::digit2, "2", "2"},
    {Key::digit3, "3", "3"},
    {Key::digit4, "4", "4"},
    {Key::digit5, "5", "5"},
    {Key::digit6, "6", "6"},
    {Key::digit7, "7", "7"},
    {Key::digit8, "8", "8"},
    {Key::digit9, "9", "9"},
    {Key::separator, ",", ",."},
    {Key::plus, "+", "+"},
    {Key::minus, "-", "-"},
    {Key::multiply, "*", "*"},
    {Key::divide, "/", "/"},
    {Key::equals, "=", "=\r"},
    {Key::percent, "%", "%"},
    {Key::squareRoot, "SQRT", "@"},
    {Key::changeSign, "+/-", ""},
    {Key::backspace, "BS", "\b"},
    {Key::clearEntry, "CE", ""},
    {Key::clear, "CL", "\x1b"},
    {Key::memoryClear, "MC", ""},
    {Key::memoryRecall, "MR", ""},
    {Key::memoryStore, "MS", ""},
    {Key::memoryAdd, "M+", ""},
    {Key::round, "ROUND", ""},
    {Key::displayClick, "DISPLAY", ""},
}};
// clang-format on

constexpr const KeyRow& keyRow(Key key)
{
    return keyRows.at(static_cast<std::size_t>(key));
}

constexpr bool isDigitKey(Key key)
{
    return key >= Key::digit0 && key <= Key::digit9;
}

constexpr bool isOperatorKey(Key key)
{
    return key >= Key::plus && key <= Key::divide;
}

// What a typed character presses, if anything. Comma and period both type the
// separator, but only the separator of this moment presses it.
constexpr std::optional<Key> typedKey(char typed, char separator)
{
    for (const KeyRow& row : keyRows) {
        if (row.typedBy.find(typed) == std::string_view::npos)
            continue;
        if (row.key == Key::separator && typed != separator)
            return std::nullopt;
        return row.key;
    }
    return std::nullopt;
}

// The operator key of '+', '-', '*' or '/', the characters the engine keeps
// for the operator waiting for its second operand.
constexpr std::optional<Key> operatorKey(char op)
{
    const std::optional<Key> key = typedKey(op, '\0');
    if (key && isOperatorKey(*key))
        return key;
    return std::nullopt;
}

} // namespace pelkin
