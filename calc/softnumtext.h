#pragma once

#include "calc/softextended.h"

#include <string>
#include <string_view>

// The number texts of the software format, beside the engine's own where that is
// the hardware's: the two are proven to agree.
namespace pelkin::soft {

std::string numtotext(SoftExtended value, char separator);
std::string numtoentry(SoftExtended value, char separator);
std::string numtofixed(SoftExtended value, int decimals, char separator);
SoftExtended texttonum(std::string_view text, char separator);

} // namespace pelkin::soft
