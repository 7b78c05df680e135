#pragma once

#include "calc/extended.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelkin {

class Calculator;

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
inline constexpr std::size_t demRow = 2;
inline constexpr std::size_t eurRow = 4;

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
    Extended rate(Slot slot) const { return slot == currency1 ? rate1_ : rate2_; }

    // "DEM => EUR" and "EUR => DEM" for the two conversion buttons.
    std::string dmeuroCaption() const;
    std::string eurodmCaption() const;

    // Currency 1 into currency 2, and back: one product, then one quotient.
    void dmeuroClick(Calculator& calculator) const;
    void eurodmClick(Calculator& calculator) const;

private:
    std::vector<std::string> symbols_;
    std::vector<std::string> ratelist_;
    std::string cur1_ = "DEM";
    std::string cur2_ = "EUR";
    // Read back from the rate texts, so they are the same on every processor.
    Extended rate1_ = 0;
    Extended rate2_ = 1;
};

// What OK in the add-currency dialog makes of its two fields. The symbol is read
// with a blank for every empty position.
enum class NewCurrencyVerdict { added, badRate, noSymbol };
NewCurrencyVerdict checkNewCurrency(std::string_view rateText, std::string_view symbolText,
                                    char separator);

} // namespace pelkin
