#include "currency/currencytable.h"
#include "tests/support/currencyrate.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

// The rate rule from its statement rather than from the dialog's code: a number
// in the text grammar (blanks around it, a sign, digits with at most one
// separator, an exponent of at most 4999) whose value is finite and above zero.
std::regex numberGrammar(char separator)
{
    const std::string point = std::string("[") + separator + "]";
    return std::regex(" *([+-]?)([0-9]+(" + point + "[0-9]*)?|" + point +
                      "[0-9]*)(?:[eE]([+-]?)([0-9]*))? *");
}

bool rateAccepted(std::string_view text, char separator)
{
    static const std::regex withComma = numberGrammar(',');
    static const std::regex withPoint = numberGrammar('.');
    const std::regex& grammar = separator == ',' ? withComma : withPoint;
    std::smatch parts;
    const std::string subject(text);
    if (!std::regex_match(subject, parts, grammar))
        return false;
    std::string exponent = parts[5].str();
    exponent.erase(0, exponent.find_first_not_of('0'));
    if (exponent.size() > 4 || (!exponent.empty() && std::stoi(exponent) > 4999))
        return false;
    std::string number = parts[1].str() + parts[2].str();
    for (char& c : number)
        if (c == separator)
            c = '.';
    number += "e" + parts[4].str() + (exponent.empty() ? "0" : exponent);
    const long double value = std::strtold(number.c_str(), nullptr);
    return std::isfinite(value) && value > 0;
}

bool symbolAccepted(std::string_view text)
{
    for (char c : text)
        if (c != ' ' && c != '?')
            return true;
    return false;
}

} // namespace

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

        const bool rateGood = rateAccepted(rate, separator);
        const bool symbolGood = symbolAccepted(symbol);

        std::size_t before = table.size();
        auto verdict = pelkin::checkNewCurrency(rate, symbol, separator);
        if (verdict == pelkin::NewCurrencyVerdict::added)
            table.append(std::string(symbol), std::string(rate));

        bool added = table.size() == before + 1;
        if (added != (rateGood && symbolGood) || (added && table.rateText(table.size() - 1) != rate))
            std::abort();
        if ((verdict == pelkin::NewCurrencyVerdict::badRate) == rateGood)
            std::abort();
        if (added) {
            // The new row is selectable and converts.
            table.select(pelkin::CurrencyTable::currency1, table.size() - 1, separator);
            if (!(pelkin::rateOf(table, pelkin::CurrencyTable::currency1) > 0))
                std::abort();
            // Its description holds for either separator, read or not.
            for (char shown : {',', '.'})
                if (!table.description(table.size() - 1, shown).starts_with("Added by the user"))
                    std::abort();
        }
    }
    return 0;
}
