#include "calc/errors.h"
#include "calc/numtext.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any bytes, with either separator: accepted or refused with the conversion
// error, nothing else. An accepted value's text is short and reads back to
// a value written the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] & 1 ? ',' : '.';
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    pelkin::Extended value;
    try {
        value = pelkin::texttonum(text, separator);
    } catch (const pelkin::ConversionError&) {
        return 0;
    }
    if (pelkin::isnan(value) || pelkin::isinf(value))
        std::abort();
    std::string written = pelkin::numtotext(value, separator);
    if (written.size() > 23)
        std::abort();
    // Just above the smallest normal the text may name a denormal, written "0".
    const pelkin::Extended magnitude = pelkin::signbit(value) ? -value : value;
    if (magnitude >= pelkin::texttonum("3.36210314311209E-4932", '.') &&
        pelkin::numtotext(pelkin::texttonum(written, separator), separator) != written)
        std::abort();
    return 0;
}
