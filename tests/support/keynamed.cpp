#include "tests/support/calculatorinside.h"

namespace pelkin {

std::optional<Key> keyNamed(std::string_view name)
{
    for (int i = 0; i < keyCount; ++i)
        if (keyName(static_cast<Key>(i)) == name)
            return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace pelkin
