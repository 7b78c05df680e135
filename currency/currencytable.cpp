#include "currency/currencytable.h"

#include "calc/calculator.h"
#include "calc/errors.h"
#include "calc/numtext.h"

namespace pelkin {

CurrencyTable::CurrencyTable(char separator)
{
    for (const BuiltinCurrency& currency : builtinCurrencies) {
        symbols_.emplace_back(currency.symbol);
        ratelist_.push_back(numtotext(extendedFromNative(currency.ratePerEuro), separator));
    }
    rate1_ = texttonum(ratelist_[demRow], separator);
}

void CurrencyTable::append(std::string symbol, std::string rateText)
{
    symbols_.push_back(std::move(symbol));
    ratelist_.push_back(std::move(rateText));
}

void CurrencyTable::setSymbol(Slot slot, std::string_view caption)
{
    (slot == currency1 ? cur1_ : cur2_) = caption.substr(0, 3);
}

void CurrencyTable::readRate(Slot slot, std::size_t row, char separator)
{
    Extended value = texttonum(ratelist_.at(row), separator);
    (slot == currency1 ? rate1_ : rate2_) = value;
}

std::string CurrencyTable::dmeuroCaption() const
{
    return cur1_ + " => " + cur2_;
}

std::string CurrencyTable::eurodmCaption() const
{
    return cur2_ + " => " + cur1_;
}

void CurrencyTable::dmeuroClick(Calculator& calculator) const
{
    calculator.convert(rate2_, rate1_);
}

void CurrencyTable::eurodmClick(Calculator& calculator) const
{
    calculator.convert(rate1_, rate2_);
}

NewCurrencyVerdict checkNewCurrency(std::string_view rateText, std::string_view symbolText,
                                    char separator)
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
