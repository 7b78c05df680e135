#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pelkin {

// A text that is not a number. The message is the one the error box shows.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of the conversion error for `text`.
inline std::string conversionMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Fließkommawert";
    return message;
}

// Invalid operation, division by zero or overflow of the extended format.
// Underflow and inexact results never raise it.
class ArithmeticFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pelkin
