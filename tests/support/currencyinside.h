#pragma once

#include "currency/currencytable.h"

#include <string>
#include <vector>

namespace pelkin {

// The rate texts as the table stores them; the program only ever reads them
// row by row, through select and description.
struct CurrencyTableInside {
    static const std::vector<std::string>& ratelist(const CurrencyTable& table) { return table.ratelist_; }
};

inline const std::vector<std::string>& ratelist(const CurrencyTable& table)
{
    return CurrencyTableInside::ratelist(table);
}

} // namespace pelkin
