#include "calc/errors.h"
#include "calc/numtext.h"
#include "currency/currencytable.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The OK path of the add-currency dialog with any rate and symbol texts, many
// times over one table: a row is added exactly when both checks pass, and the
// symbols and rate texts always stay the same count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] & 1 ? ',' : '.';
    pelkin::CurrencyTable table(separator);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    // Attempts are separated by '\n'; within one, '|' separates rate and symbol.
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view attempt = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        std::size_t bar = attempt.find('|');
        std::string_view rate = attempt.substr(0, bar);
        std::string_view symbol = bar == std::string_view::npos ? "   " : attempt.substr(bar + 1);

        bool rateGood = false;
        try {
            rateGood = pelkin::texttonum(rate, separator) > 0;
        } catch (const pelkin::ConversionError&) {
        }
        bool symbolGood = symbol.find_first_not_of(" ?") != std::string_view::npos;

        std::size_t before = table.size();
        auto verdict = pelkin::checkNewCurrency(rate, symbol, separator);
        if (verdict == pelkin::NewCurrencyVerdict::added)
            table.append(std::string(symbol), std::string(rate));

        bool added = table.size() == before + 1;
        if (added != (rateGood && symbolGood) || table.size() != table.ratelist().size())
            std::abort();
        if (verdict == pelkin::NewCurrencyVerdict::badRate && rateGood)
            std::abort();
        if (added) {
            // The new row is selectable and converts.
            table.setSymbol(pelkin::CurrencyTable::currency1, table.symbol(table.size() - 1));
            table.readRate(pelkin::CurrencyTable::currency1, table.size() - 1, separator);
            if (!(table.rate(pelkin::CurrencyTable::currency1) > 0))
                std::abort();
            // Its description holds for either separator, read or not.
            for (char shown : {',', '.'})
                if (!table.description(table.size() - 1, shown).starts_with("Added by the user"))
                    std::abort();
        }
    }
    return 0;
}
