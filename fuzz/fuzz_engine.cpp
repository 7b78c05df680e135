#include "calc/calculator.h"
#include "calc/errors.h"
#include "currency/currencytable.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Reads events off the fuzzer's bytes; past the end every read gives 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return position_ >= size_; }
    std::uint8_t next() { return position_ < size_ ? data_[position_++] : 0; }
    std::string_view text(std::size_t length)
    {
        length = std::min(length, size_ - position_);
        std::string_view out(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

void checkInvariants(const pelkin::Calculator& calculator)
{
    const pelkin::CalcState& state = calculator.state();
    std::string_view entry = state.entry.text();
    if (entry.empty() || entry.size() > 21)
        std::abort();
    char op = state.pendingop;
    if (op != '\0' && op != '+' && op != '-' && op != '*' && op != '/')
        std::abort();
    std::string shown = std::string(entry) + ' ';
    if (calculator.caption() != shown && calculator.caption() != "error ")
        std::abort();
}

} // namespace

// Any sequence of clicks, keys, pastes, selections and conversions: after each
// one the calculator's invariants hold, and only the conversion error escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    char separator = ',';
    pelkin::Calculator calc([&separator] { return separator; });
    pelkin::CurrencyTable table(separator);
    calc.create();

    while (!in.done()) {
        std::uint8_t event = in.next();
        try {
            switch (event % 32) {
            case 0: calc.adddigit(static_cast<char>('0' + in.next() % 10)); break;
            case 1: calc.btncommaClick(); break;
            case 2: calc.vorzeichenclick(); break;
            case 3: calc.backspaceClick(); break;
            case 4: calc.setoperator("+-*/"[in.next() % 4]); break;
            case 5: calc.btnenter(); break;
            case 6: calc.btnsquarerootClick(); break;
            case 7: calc.btnprozentClick(); break;
            case 8: calc.btnmcClick(); break;
            case 9: calc.btnmrClick(); break;
            case 10: calc.btnmsClick(); break;
            case 11: calc.btnmplusClick(); break;
            case 12: calc.display1Click(); break;
            case 13: calc.roundClick(); break;
            case 14: calc.btnclearClick(); break;
            case 15: calc.btnceClick(); break;
            case 16: calc.keypress(static_cast<char>(in.next())); break;
            case 17: calc.keydown(in.next()); break;
            case 18: calc.paste(in.text(in.next())); break;
            case 19: calc.paste(std::nullopt); break;
            case 20: separator = separator == ',' ? '.' : ','; break;
            case 21:
            case 22: {
                auto slot = event % 32 == 21 ? pelkin::CurrencyTable::currency1
                                             : pelkin::CurrencyTable::currency2;
                std::size_t row = in.next() % table.size();
                table.setSymbol(slot, table.symbol(row));
                table.readRate(slot, row, separator);
                break;
            }
            case 23: table.dmeuroClick(calc); break;
            case 24: table.eurodmClick(calc); break;
            case 25: {
                std::string rate(in.text(in.next() % 12));
                std::string symbol(in.text(3));
                if (pelkin::checkNewCurrency(rate, symbol, separator) ==
                    pelkin::NewCurrencyVerdict::added)
                    table.append(symbol, rate);
                break;
            }
            default: calc.keypress(static_cast<char>(event)); break;
            }
        } catch (const pelkin::ConversionError&) {
        }
        checkInvariants(calc);
        if (table.size() != table.ratelist().size())
            std::abort();
    }
    return 0;
}
