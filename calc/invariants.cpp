/*
 * Turns a calculator's state into a sentence naming the first rule it breaks, or an empty string
 * when all three hold.
 */
#include "calc/invariants.h"

#include "calc/calculator.h"

namespace pelkin {

std::string brokenInvariant(const Calculator& calculator)
{
    const CalcState& state = calculator.state();
    const std::string entry(state.entry.text());
    if (entry.size() == 0 || entry.size() > Entry::capacity)
        return "entry holds " + std::to_string(entry.size()) + " characters: \"" + entry + '"';
    const char op = state.pendingop;
    if (op != '\0' && !operatorKey(op))
        return "pending operator is character " + std::to_string(static_cast<int>(op));
    // The caption carries a trailing blank, so entry "12" must show as "12 ".
    if (calculator.caption() != entry + ' ' && calculator.caption() != "error ")
        return "display \"" + std::string(calculator.caption()) + "\" shows neither entry \"" + entry +
               "\" nor the error";
    return {};
}

} // namespace pelkin
