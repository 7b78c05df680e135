#include "calc/keys.h"

namespace pelkin {
namespace {

// The table answers keyRow() by position, so row i is the key i.
constexpr bool rowsInKeyOrder()
{
    for (int i = 0; i < keyCount; ++i)
        if (keyRows[static_cast<std::size_t>(i)].key != static_cast<Key>(i))
            return false;
    return true;
}
static_assert(rowsInKeyOrder());

// Tests and traces find a key by its name; a shared name would send presses to
// the wrong handler.
constexpr bool namesAreDistinct()
{
    for (const KeyRow& row : keyRows) {
        if (row.name.empty())
            return false;
        for (const KeyRow& other : keyRows)
            if (&other != &row && other.name == row.name)
                return false;
    }
    return true;
}
static_assert(namesAreDistinct());

// A character presses one key at most.
constexpr bool typedOnlyOnce()
{
    for (const KeyRow& row : keyRows)
        for (const char c : row.typedBy)
            for (const KeyRow& other : keyRows)
                if (&other != &row && other.typedBy.find(c) != std::string_view::npos)
                    return false;
    return true;
}
static_assert(typedOnlyOnce());

// The engine takes digits and operators by the character that types them.
constexpr bool digitsAndOperatorsAreTyped()
{
    for (const KeyRow& row : keyRows)
        if ((isDigitKey(row.key) || isOperatorKey(row.key)) && row.typedBy.empty())
            return false;
    return true;
}
static_assert(digitsAndOperatorsAreTyped());

} // namespace
} // namespace pelkin
