#pragma once

#include <string>
#include <string_view>

// Every number lives between operations as one of these texts, so the engine is
// only as exact as these four functions.
namespace pelkin {

static_assert(sizeof(long double) == 16 && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384,
              "long double must be the x87 80-bit extended format");

// General format, 15 significant digits; "0" for zero, negative zero and denormals.
std::string numtotext(long double value, char separator);

// What a result stores into the entry: numtotext's text when it fits in
// the entry's 21 characters, else the same 18-digit form rounded once to the most
// significant digits that fit, so the exponent always stays whole.
std::string numtoentry(long double value, char separator);

// Plain text with exactly `decimals` digits after the separator, rounded half away
// from zero on the value's 18-digit decimal form (exponent form from 1E18 up).
std::string numtofixed(long double value, int decimals, char separator);

// The correctly rounded value of a number text; throws ConversionError otherwise.
long double texttonum(std::string_view text, char separator);

// The message of the conversion error for `text`.
std::string conversionMessage(std::string_view text);

} // namespace pelkin
