#pragma once

#include <optional>
#include <string_view>

namespace pelkin {

// Every key of the calculator, whether a button, a typed character or a test's
// name for it reaches it: Calculator::press(Key) runs its handler.
enum class Key {
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    separator,
    plus, minus, multiply, divide,
    equals, percent, squareRoot, changeSign, backspace,
    clearEntry, clear,
    memoryClear, memoryRecall, memoryStore, memoryAdd,
    round, displayClick,
};

inline constexpr int keyCount = static_cast<int>(Key::displayClick) + 1;

// The keys' short names, as tests, benchmarks and traces write them: "0" to
// "9", "," for the separator whatever the locale, "+", "-", "*", "/", "=", "%",
// "SQRT", "+/-", "BS", "CE", "CL", "MC", "MR", "MS", "M+", "ROUND", "DISPLAY".
std::string_view keyName(Key key);

// The operator key of '+', '-', '*', '/'.
std::optional<Key> operatorKey(char op);

} // namespace pelkin
