#pragma once

#include <string>

namespace pelkin {

class Calculator;

// What must hold between any two steps of the calculator: an empty text when it
// all does, else which rule broke and how. Tests and the fuzz target ask this
// after every step.
std::string brokenInvariant(const Calculator& calculator);

} // namespace pelkin
