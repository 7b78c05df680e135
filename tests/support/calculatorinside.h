#pragma once

#include "calc/calculator.h"
#include "calc/keys.h"

#include <optional>
#include <string_view>

namespace pelkin {

// What the window never reads: the state behind the display and the separator
// the engine asks for.
inline const CalcState& stateOf(const Calculator& calculator)
{
    return calculator.state();
}

inline char separatorOf(const Calculator& calculator)
{
    return calculator.separator();
}

// The key of a short name (keyName), as tests, benchmarks and traces write it.
std::optional<Key> keyNamed(std::string_view name);

} // namespace pelkin
