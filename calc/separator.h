#pragma once

#include <functional>

namespace pelkin {

// Where the decimal separator comes from; asked at every use, so a change of the
// user's locale shows up at the next key.
using SeparatorSource = std::function<char()>;

} // namespace pelkin
