#pragma once

#include "calc/extended.h"

#include <string>
#include <string_view>

// Every number lives between operations as one of these texts, so the engine is
// only as exact as these functions.
namespace pelkin {

// General format, 15 significant digits; "0" for zero, negative zero and denormals.
std::string numtotext(Extended value, char separator);

// What a result stores into the entry: numtotext's text when it fits in the
// entry's 21 characters, else the same 18-digit form rounded once to the most
// significant digits that fit, so the exponent always stays whole.
std::string numtoentry(Extended value, char separator);

// Plain text with exactly `decimals` digits after the separator, rounded half away
// from zero on the value's 18-digit decimal form (exponent form from 1E18 up).
std::string numtofixed(Extended value, int decimals, char separator);

// The correctly rounded value of a number text; throws ConversionError otherwise.
Extended texttonum(std::string_view text, char separator);

} // namespace pelkin
