#include "calc/calculator.h"
#include "calc/errors.h"
#include "currency/currencytable.h"
#include "tests/currencyinside.h"
#include "tests/support/invariants.h"

#include <cstdint>
#include <cstdio>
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

} // namespace

// Any sequence of clicks, keys, pastes, selections and conversions: after each
// one the calculator's invariants hold, and only the conversion error escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    char separator = ',';
    pelkin::Calculator calc([&separator] { return separator; });
    pelkin::CurrencyTable table(separator);

    while (!in.done()) {
        std::uint8_t event = in.next();
        try {
            switch (event % 32) {
            case 16:
            case 17:
                if (const auto key = pelkin::typedKey(static_cast<char>(in.next()), separator))
                    calc.press(*key);
                break;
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
            case 23:
            case 24: {
                const pelkin::ConversionFactors factors =
                    event % 32 == 23 ? table.dmeuroFactors() : table.eurodmFactors();
                calc.convert(factors.multiplier, factors.divisor);
                break;
            }
            case 25: {
                std::string rate(in.text(in.next() % 12));
                std::string symbol(in.text(3));
                if (pelkin::checkNewCurrency(rate, symbol, separator) ==
                    pelkin::NewCurrencyVerdict::added)
                    table.append(symbol, rate);
                break;
            }
            default: calc.press(static_cast<pelkin::Key>(in.next() % pelkin::keyCount)); break;
            }
        } catch (const pelkin::ConversionError&) {
        }
        if (const std::string broken = pelkin::brokenInvariant(calc); !broken.empty()) {
            std::fprintf(stderr, "%s\n", broken.c_str());
            std::abort();
        }
        if (table.size() != ratelist(table).size())
            std::abort();
    }
    return 0;
}
