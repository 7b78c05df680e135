#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelkin {

// The euro and the eleven currencies fixed to it on 31 December 1998, as the
// extended values nearest to their official rates per euro.
struct BuiltinCurrency {
    const char* symbol;
    long double ratePerEuro;
};
inline constexpr BuiltinCurrency builtinCurrencies[] = {
    {"ATS", 13.7603L}, {"BEF", 40.3399L}, {"DEM", 1.95583L}, {"ESP", 166.386L},
    {"EUR", 1.0L},     {"FIM", 5.94573L}, {"FRF", 6.55957L}, {"IEP", 0.787564L},
    {"ITL", 1936.27L}, {"LUF", 40.3399L}, {"NLG", 2.20371L}, {"PTE", 200.482L},
};

// The row of a built-in symbol; one not among them names no row.
constexpr std::size_t builtinRow(std::string_view symbol)
{
    for (std::size_t row = 0; row < std::size(builtinCurrencies); ++row)
        if (builtinCurrencies[row].symbol == symbol)
            return row;
    throw "no built-in currency of that symbol";
}

// Currency 1 and currency 2 as the window opens.
inline constexpr std::array<std::size_t, 2> startingRows = {builtinRow("DEM"), builtinRow("EUR")};

// A conversion of the entry: entry × multiplier ÷ divisor.
struct ConversionFactors {
    long double multiplier;
    long double divisor;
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
    const std::vector<std::string>& ratelist() const { return ratelist_; }
    void append(std::string symbol, std::string rateText);

    // Selecting a row runs in two steps so that a window can relabel its buttons
    // between them: the symbol (first three characters of the menu caption), then
    // the rate, which throws ConversionError if its text no longer parses.
    void setSymbol(Slot slot, std::string_view caption);
    void readRate(Slot slot, std::size_t row, char separator);

    const std::string& cur(Slot slot) const { return slot == currency1 ? cur1_ : cur2_; }
    long double rate(Slot slot) const { return slot == currency1 ? rate1_ : rate2_; }

    // "DEM => EUR" and "EUR => DEM" for the two conversion buttons.
    std::string dmeuroCaption() const;
    std::string eurodmCaption() const;

    // Currency 1 into currency 2, and back.
    ConversionFactors dmeuroFactors() const { return {rate2_, rate1_}; }
    ConversionFactors eurodmFactors() const { return {rate1_, rate2_}; }

private:
    std::vector<std::string> symbols_;
    std::vector<std::string> ratelist_;
    std::string cur1_ = builtinCurrencies[startingRows[currency1]].symbol;
    std::string cur2_ = builtinCurrencies[startingRows[currency2]].symbol;
    long double rate1_ = builtinCurrencies[startingRows[currency1]].ratePerEuro;
    long double rate2_ = builtinCurrencies[startingRows[currency2]].ratePerEuro;
};

// What OK in the add-currency dialog makes of its two fields. The symbol is read
// with a blank for every empty position.
enum class NewCurrencyVerdict { added, badRate, noSymbol };
NewCurrencyVerdict checkNewCurrency(std::string_view rateText, std::string_view symbolText,
                                    char separator);

} // namespace pelkin
