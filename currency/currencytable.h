#pragma once

#include "calc/extended.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pelkin {

// The euro and every currency fixed to it by Council Regulation (EC) No 2866/98
// and its amendments, with their official rates per euro as the regulation writes
// them: first the twelve of 1 January 1999, then the later ones, each group in
// alphabetical order. Each was fixed for the 1 January of the year it joined.
struct BuiltinCurrency {
    const char* symbol;
    const char* ratePerEuro; // read by texttonum with '.', whatever the locale
    const char* name;
    int fixedIn; // 0 for the euro itself
};
inline constexpr BuiltinCurrency builtinCurrencies[] = {
    {"ATS", "13.7603", "Austrian schilling", 1999},
    {"BEF", "40.3399", "Belgian franc", 1999},
    {"DEM", "1.95583", "Deutsche Mark", 1999},
    {"ESP", "166.386", "Spanish peseta", 1999},
    {"EUR", "1", "Euro", 0},
    {"FIM", "5.94573", "Finnish markka", 1999},
    {"FRF", "6.55957", "French franc", 1999},
    {"IEP", "0.787564", "Irish pound", 1999},
    {"ITL", "1936.27", "Italian lira", 1999},
    {"LUF", "40.3399", "Luxembourg franc", 1999},
    {"NLG", "2.20371", "Dutch guilder", 1999},
    {"PTE", "200.482", "Portuguese escudo", 1999},
    {"BGN", "1.95583", "Bulgarian lev", 2026},
    {"CYP", "0.585274", "Cyprus pound", 2008},
    {"EEK", "15.6466", "Estonian kroon", 2011},
    {"GRD", "340.750", "Greek drachma", 2001},
    {"HRK", "7.53450", "Croatian kuna", 2023},
    {"LTL", "3.45280", "Lithuanian litas", 2015},
    {"LVL", "0.702804", "Latvian lats", 2014},
    {"MTL", "0.429300", "Maltese lira", 2008},
    {"SIT", "239.640", "Slovenian tolar", 2007},
    {"SKK", "30.1260", "Slovak koruna", 2009},
};
// The first row fixed after 1999, and the first row the user added.
inline constexpr std::size_t laterRowsBegin = 12;
inline constexpr std::size_t builtinRowsEnd = std::size(builtinCurrencies);

// The menus draw a separator line before the later rows and before the first
// added one, so the user sees the three groups apart.
constexpr bool separatorBefore(std::size_t row)
{
    return row == laterRowsBegin || row == builtinRowsEnd;
}

// The row of a built-in symbol; where the row is a constant, a symbol that is
// not built in does not compile.
constexpr std::size_t builtinRow(std::string_view symbol)
{
    for (std::size_t row = 0; row < std::size(builtinCurrencies); ++row)
        if (builtinCurrencies[row].symbol == symbol)
            return row;
    throw "no built-in currency of that symbol";
}

// The built-in symbols for the about box, in UTF-8: the euro, then the rest by
// the year they were fixed.
std::string builtinCurrencyList();

// Currency 1 and currency 2 as the window opens.
inline constexpr std::array<std::size_t, 2> startingRows = {builtinRow("DEM"), builtinRow("EUR")};

// The two conversion keys, which convert between the selected currencies.
enum class Conversion { toCurrency2, toCurrency1 };

// A conversion of the entry: entry × multiplier ÷ divisor.
struct ConversionFactors {
    Extended multiplier;
    Extended divisor;
};

// The rows (symbol and rate text, by position; only ever appended) and the two
// selected currencies. A window mirrors each row as one item in each of its two
// currency menus, appended together with the row.
class CurrencyTable {
public:
    enum Slot { currency1, currency2 };

    // The rate texts carry the separator of this moment and keep it.
    explicit CurrencyTable(char separator);

    std::size_t size() const { return symbols_.size(); }
    const std::string& symbol(std::size_t row) const { return symbols_[row]; }
    // As stored: with the separator of the moment the row was made.
    const std::string& rateText(std::size_t row) const { return ratelist_[row]; }
    void append(std::string symbol, std::string rateText);

    // What a currency item tells the user beyond its symbol, in UTF-8: the name,
    // the rate per euro in the locale's form and the date it was fixed, or for a
    // row the user added, that it was added and its rate.
    std::string description(std::size_t row, char separator) const;

    // A currency chosen in a menu: first the row's symbol (its first three
    // characters) becomes the slot's, then its rate, which throws ConversionError
    // if its text no longer reads; the symbol stays changed then, the rate not.
    void select(Slot slot, std::size_t row, char separator);

    const std::string& cur(Slot slot) const { return cur_[slot]; }

    // The slot a conversion reads its amount in, and the slot it converts into.
    static constexpr Slot from(Conversion direction)
    {
        return direction == Conversion::toCurrency2 ? currency1 : currency2;
    }
    static constexpr Slot into(Conversion direction)
    {
        return direction == Conversion::toCurrency2 ? currency2 : currency1;
    }

    // "DEM => EUR" for the key that converts into currency 2, "EUR => DEM" back.
    std::string caption(Conversion direction) const;
    // Through the euro: the multiplier is the rate of the currency converted into.
    ConversionFactors factors(Conversion direction) const
    {
        return {rate_[into(direction)], rate_[from(direction)]};
    }

private:
    std::vector<std::string> symbols_;
    std::vector<std::string> ratelist_;
    std::array<std::string, 2> cur_ = {builtinCurrencies[startingRows[currency1]].symbol,
                                       builtinCurrencies[startingRows[currency2]].symbol};
    // Read back from the rate texts, so they are the same on every processor.
    std::array<Extended, 2> rate_ = {0, 0};
};

// What OK in the add-currency dialog makes of its two fields. The symbol is read
// with a blank for every empty position.
enum class NewCurrencyVerdict { added, badRate, noSymbol };
NewCurrencyVerdict checkNewCurrency(std::string_view rateText, std::string_view symbolText, char separator);

} // namespace pelkin
