#pragma once

#include <stdexcept>

namespace pelkin {

// A text that is not a number. The message is the one the error box shows.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Invalid operation, division by zero or overflow of the extended format.
// Underflow and inexact results never raise it.
class ArithmeticFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pelkin
