#pragma once

#include "calc/keys.h"

#include <optional>

namespace pelkin {

// The digit key of '0' to '9'.
std::optional<Key> digitKey(char digit);

// What a typed character presses, for the drivers that replay typed text
// rather than keys: the character's key, or none where the keyboard map gives
// the character no key. Only the separator of this moment is a key.
std::optional<Key> typedKey(char typed, char separator);

} // namespace pelkin
