#pragma once

#include <stdexcept>
#include <string>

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

// The error box's text: the message with a full stop, unless it is empty or
// already ends in a full stop or in a character below it.
inline std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace pelkin
