#include "currency/currencytable.h"

#include "calc/errors.h"
#include "calc/numtext.h"

#include <map>
#include <vector>

namespace pelkin {
namespace {

// Read by the engine's own reader, so the values are the same on every
// processor and every path.
Extended officialRate(std::size_t row)
{
    return texttonum(builtinCurrencies[row].ratePerEuro, '.');
}

} // namespace

std::string builtinCurrencyList()
{
    std::string list = "Built in:";
    std::map<int, std::vector<const char*>> byYear;
    for (const BuiltinCurrency& currency : builtinCurrencies) {
        if (currency.fixedIn == 0)
            list += std::string(" ") + currency.symbol + ";";
        else
            byYear[currency.fixedIn].push_back(currency.symbol);
    }
    // Every date is a 1 January; the first and the last group say so.
    for (auto group = byYear.begin(); group != byYear.end(); ++group) {
        const bool first = group == byYear.begin();
        const bool last = std::next(group) == byYear.end();
        for (std::size_t i = 0; i < group->second.size(); ++i)
            list += std::string(i == 0 ? " " : ", ") + group->second[i];
        list += first || last ? " (1 January " : " (";
        list += std::to_string(group->first) + (last ? ")." : ");");
    }
    return list;
}

CurrencyTable::CurrencyTable(char separator)
{
    for (std::size_t row = 0; row < builtinRowsEnd; ++row) {
        symbols_.emplace_back(builtinCurrencies[row].symbol);
        ratelist_.push_back(numtotext(officialRate(row), separator));
    }
    for (const Slot slot : {currency1, currency2})
        rate_[slot] = texttonum(ratelist_[startingRows[slot]], separator);
}

void CurrencyTable::append(std::string symbol, std::string rateText)
{
    symbols_.push_back(std::move(symbol));
    ratelist_.push_back(std::move(rateText));
}

std::string CurrencyTable::description(std::size_t row, char separator) const
{
    if (row < builtinRowsEnd) {
        const BuiltinCurrency& currency = builtinCurrencies[row];
        std::string text =
            std::string(currency.name) + " \u2014 " + numtotext(officialRate(row), separator) + " per euro";
        if (currency.fixedIn != 0)
            text += ", fixed 1 January " + std::to_string(currency.fixedIn);
        return text;
    }
    // Shown as the calculator would show the rate; a text the separator of this
    // moment no longer reads is shown as it was typed.
    const std::string& typed = ratelist_.at(row);
    std::string rate;
    try {
        rate = numtotext(texttonum(typed, separator), separator);
    } catch (const ConversionError&) {
        rate = typed;
    }
    return "Added by the user \u2014 " + rate + " per euro";
}

void CurrencyTable::select(Slot slot, std::size_t row, char separator)
{
    cur_[slot] = std::string_view(symbols_.at(row)).substr(0, 3);
    rate_[slot] = texttonum(ratelist_.at(row), separator);
}

std::string CurrencyTable::caption(Conversion direction) const
{
    return cur_[from(direction)] + " => " + cur_[into(direction)];
}

NewCurrencyVerdict checkNewCurrency(std::string_view rateText, std::string_view symbolText, char separator)
{
    try {
        if (!(texttonum(rateText, separator) > 0))
            return NewCurrencyVerdict::badRate;
    } catch (const ConversionError&) {
        return NewCurrencyVerdict::badRate;
    }
    // An empty field reads as blanks; the "?" that the prompt wrote is no symbol either.
    if (symbolText.find_first_not_of(" ?") == std::string_view::npos)
        return NewCurrencyVerdict::noSymbol;
    return NewCurrencyVerdict::added;
}

} // namespace pelkin
