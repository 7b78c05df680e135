#pragma once

#include <cstddef>

// What the two fields of the add-currency dialog let the user type.
namespace pelkin {

// Typing stops at this length; a paste that goes beyond it leaves "Error".
inline constexpr std::size_t rateLengthLimit = 10;

// The rate field's key filter: whether the character `typed` reaches a field
// that holds `length` characters. Keys that type none, such as Backspace, never
// come here. Pasted text bypasses the filter and is judged by OK instead.
bool rateKeyPasses(char32_t typed, std::size_t length, char separator);

// The symbol field takes the letters of Latin-1, A to Z and the accented ones,
// whose capitals are Latin-1 too: the table keeps a symbol as one byte a letter.
bool isSymbolLetter(char32_t c);

// The capital the symbol field shows and stores; "ß" has none and stays.
char32_t symbolUpper(char32_t letter);

} // namespace pelkin
