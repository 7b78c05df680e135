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

// A key's short name, and the key of a short name, as tests, benchmarks and
// traces write them.
constexpr std::string_view keyName(Key key)
{
    return keyRow(key).name;
}
std::optional<Key> keyNamed(std::string_view name);

} // namespace pelkin
