#pragma once

#include <string>
#include <string_view>

namespace pelkin::test {

// Rows are written for the "," locale; under "." the two characters trade places,
// so "1.5" stays "the other separator" in both runs.
inline std::string localized(std::string_view text, char separator)
{
    std::string out(text);
    if (separator == '.')
        for (char& c : out)
            c = c == ',' ? '.' : c == '.' ? ',' : c;
    return out;
}

} // namespace pelkin::test
