/*
 * Instantiates the same templates for SoftExtended in a namespace of its own, so one set of text
 * rules serves both number types and their functions can be called side by side.
 */
#include "calc/softnumtext.h"

#include "calc/numtextformat.h"

namespace pelkin::soft {

std::string numtotext(SoftExtended value, char separator)
{
    return format::numtotext(value, separator);
}

std::string numtoentry(SoftExtended value, char separator)
{
    return format::numtoentry(value, separator);
}

std::string numtofixed(SoftExtended value, int decimals, char separator)
{
    return format::numtofixed(value, decimals, separator);
}

SoftExtended texttonum(std::string_view text, char separator)
{
    return format::texttonum<SoftExtended>(text, separator);
}

} // namespace pelkin::soft
