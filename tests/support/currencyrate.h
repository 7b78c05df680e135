#pragma once

#include "currency/currencytable.h"

namespace pelkin {

// A slot's rate per euro, read as the conversion into that slot multiplies by it.
inline Extended rateOf(const CurrencyTable& table, CurrencyTable::Slot slot)
{
    return table.factors(slot == CurrencyTable::currency1 ? Conversion::toCurrency1 : Conversion::toCurrency2)
        .multiplier;
}

} // namespace pelkin
