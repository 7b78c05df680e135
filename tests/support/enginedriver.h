#pragma once

#include "calc/calculator.h"
#include "calc/errors.h"
#include "currency/currencytable.h"
#include "tests/support/calculatorinside.h"
#include "tests/support/currencyrate.h"

#include <iterator>
#include <optional>
#include <string>

namespace pelkin::test {

// The calculator, its currency table and the locale's separator, driven one
// user event at a time by the random-key test and the fuzz target alike.
class EngineDriver {
public:
    // A currency chosen in a menu: a failed one keeps the symbol and the old rate.
    struct Selection {
        CurrencyTable::Slot slot;
        std::size_t row;
        Extended previousRate;
    };
    struct Event {
        std::string name;
        // What a conversion error of this event quotes.
        std::string quote;
        std::optional<Selection> selection;
    };

    // Rows beyond the built-in ones that reach the ends of the extended range.
    EngineDriver(char separator, bool separatorChanges)
        : separator_(separator)
        , separatorChanges_(separatorChanges)
    {
        table_.append("CHF", separator == ',' ? "2,5" : "2.5");
        table_.append("BIG", "1E4000");
        table_.append("TNY", "1E-4000");
    }

    EngineDriver(const EngineDriver&) = delete;
    EngineDriver& operator=(const EngineDriver&) = delete;

    const Calculator& calc() const { return calc_; }
    const CurrencyTable& table() const { return table_; }
    char separator() const { return separator_; }

    // What the last step did, also when it threw.
    const Event& lastEvent() const { return event_; }

    // One event of `in`, which gives pick(n), a choice below n, and text(n), a
    // text of at most n characters. Throws what the calculator throws.
    template <class Source> void step(Source& in)
    {
        Event& event = event_;
        event = Event{{}, std::string(stateOf(calc_).entry.text()), {}};
        switch (in.pick(40)) {
        case 31: {
            const std::string text = in.text(30);
            event.name = "PASTE:" + text;
            calc_.paste(text);
            break;
        }
        case 32:
            event.name = "NOCLIP";
            calc_.paste(std::nullopt);
            break;
        case 33: {
            static constexpr const char* extremes[] = {"1E4932",  "1,1E4932", "-1E4932", "1E-4000",
                                                       "1E-4950", "3",        "-,"};
            std::string text = extremes[in.pick(std::size(extremes))];
            if (separator_ == '.')
                for (char& c : text)
                    c = c == ',' ? '.' : c;
            event.name = "PASTE:" + text;
            calc_.paste(text);
            break;
        }
        case 34:
        case 35: {
            const char typed = static_cast<char>(in.pick(256));
            event.name = "typed " + std::to_string(static_cast<unsigned char>(typed));
            if (const std::optional<Key> key = typedKey(typed, separator_))
                calc_.press(*key);
            break;
        }
        case 36:
        case 37: {
            const auto slot = in.pick(2) ? CurrencyTable::currency1 : CurrencyTable::currency2;
            const std::size_t row = in.pick(static_cast<unsigned>(table_.size()));
            event.name = "select " + table_.symbol(row);
            event.quote = table_.rateText(row);
            event.selection = Selection{slot, row, rateOf(table_, slot)};
            table_.select(slot, row, separator_);
            break;
        }
        case 38:
        case 39: {
            const Conversion direction = in.pick(2) ? Conversion::toCurrency2 : Conversion::toCurrency1;
            const ConversionFactors factors = table_.factors(direction);
            event.name = direction == Conversion::toCurrency2 ? "DMEURO" : "EURODM";
            calc_.convert(factors.multiplier, factors.divisor);
            break;
        }
        case 30: {
            const std::string rate = in.text(12);
            const std::string symbol = in.text(3);
            event.name = "add " + symbol + " at " + rate;
            if (checkNewCurrency(rate, symbol, separator_) == NewCurrencyVerdict::added)
                table_.append(symbol, rate);
            break;
        }
        case 29:
            if (separatorChanges_) {
                event.name = "separator";
                separator_ = separator_ == ',' ? '.' : ',';
                break;
            }
            [[fallthrough]];
        default: {
            const auto pressed = static_cast<Key>(in.pick(keyCount));
            event.name = keyName(pressed);
            calc_.press(pressed);
            break;
        }
        }
    }

private:
    char separator_;
    bool separatorChanges_;
    Calculator calc_{[this] { return separator_; }};
    CurrencyTable table_{separator_};
    Event event_;
};

} // namespace pelkin::test
