/*
 * Reads the calculator's inner state and its caption side by side and tests one rule after
 * another, returning at the first that is broken, so later breaches go unreported.
 */
#include "tests/support/invariants.h"

#include "tests/support/calculatorinside.h"

#include <cmath>

namespace pelkin {

std::string brokenInvariant(const Calculator& calculator)
{
    const CalcState& state = stateOf(calculator);
    const std::string entry(state.entry.text());
    if (entry.empty())
        return "entry is empty";
    const char op = state.pendingop;
    // '\0' stands for no pending operator; a bad one is reported by its number, so an unprintable
    // character can still be read.
    if (op != '\0' && !operatorKey(op))
        return "pending operator is character " + std::to_string(static_cast<int>(op));
    // The caption is the entry plus one space: "12" must show as "12 ". The error caption passes
    // whatever the entry holds.
    if (calculator.caption() != entry + ' ' && calculator.caption() != "error ")
        return "display \"" + std::string(calculator.caption()) + "\" shows neither entry \"" + entry +
            "\" nor the error";
    // Every stored value went through a fault check or the text reader.
    for (const auto& [name, value] :
         {std::pair{"operand1", state.operand1}, std::pair{"operand2", state.operand2},
          std::pair{"memory", state.memory}})
        if (isnan(value) || isinf(value))
            return std::string(name) + " is not a finite number";
    // Tested one way only: MR may be on while the memory is 0.
    if (!calculator.mrEnabled() && state.memory != 0)
        return "MR is off while the memory holds a number";
    return {};
}

} // namespace pelkin
