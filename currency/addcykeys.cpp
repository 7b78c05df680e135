#include "currency/addcykeys.h"

namespace pelkin {

bool rateKeyPasses(char32_t typed, std::size_t length, char separator)
{
    if (length >= rateLengthLimit)
        return false;
    if (typed >= U'0' && typed <= U'9')
        return true;
    return (typed == U'.' || typed == U',') && typed == static_cast<unsigned char>(separator);
}

bool isSymbolLetter(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return true;
    // Latin-1's letters run from À to ÿ, broken by × and ÷; ÿ is left out
    // because its capital lies outside Latin-1.
    return c >= U'\u00C0' && c <= U'\u00FE' && c != U'\u00D7' && c != U'\u00F7';
}

char32_t symbolUpper(char32_t letter)
{
    const bool small = (letter >= U'a' && letter <= U'z') || (letter >= U'\u00E0' && letter <= U'\u00FE');
    return small && letter != U'\u00F7' ? letter - 0x20 : letter;
}

} // namespace pelkin
