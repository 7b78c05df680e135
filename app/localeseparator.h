#pragma once

namespace pelkin {

// The decimal separator of the user's locale, read anew at each call. A locale
// whose separator is not one ASCII character gets '.', which the number texts
// can carry in a single byte.
char localeSeparator();

} // namespace pelkin
