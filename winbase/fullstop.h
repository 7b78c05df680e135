#pragma once

#include <string>

namespace pelkin {

// The error box's text: the message with a full stop, unless it is empty or
// already ends in a full stop or in a character below it.
inline std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace pelkin
