/*
 * Instantiates the shared number-text templates for Extended, so callers need only plain
 * declarations and the parsing and rounding rules stay in one place.
 */
#include "calc/numtext.h"

#include "calc/numtextformat.h"

namespace pelkin {

std::string numtotext(Extended value, char separator)
{
    return format::numtotext(value, separator);
}

std::string numtoentry(Extended value, char separator)
{
    return format::numtoentry(value, separator);
}

std::string numtofixed(Extended value, int decimals, char separator)
{
    return format::numtofixed(value, decimals, separator);
}

Extended texttonum(std::string_view text, char separator)
{
    return format::texttonum<Extended>(text, separator);
}

} // namespace pelkin
