#pragma once

#include "calc/calculator.h"
#include "calc/keys.h"

#include <optional>
#include <string_view>

namespace pelkin {

// What the window never reads: the state behind the display and the separator
// the engine asks for.
struct CalculatorInside {
    static const CalcState& state(const Calculator& calculator) { return calculator.s_; }
    static char separator(const Calculator& calculator) { return calculator.separator_(); }
};

inline const CalcState& stateOf(const Calculator& calculator)
{
    return CalculatorInside::state(calculator);
}

inline char separatorOf(const Calculator& calculator)
{
    return CalculatorInside::separator(calculator);
}

// The key of a short name (keyName), as tests, benchmarks and traces write it.
std::optional<Key> keyNamed(std::string_view name);

} // namespace pelkin
