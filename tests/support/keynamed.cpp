/*
 * Finds a key by scanning keyRows for exactly this name; the first match wins.
 */
#include "tests/support/calculatorinside.h"

namespace pelkin {

std::optional<Key> keyNamed(std::string_view name)
{
    for (const KeyRow& row : keyRows)
        if (row.name == name)
            return row.key;
    return std::nullopt;
}

} // namespace pelkin
