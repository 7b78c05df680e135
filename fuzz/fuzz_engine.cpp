#include "calc/calculator.h"
#include "calc/errors.h"
#include "currency/currencytable.h"
#include "tests/support/enginedriver.h"
#include "tests/support/invariants.h"

#include <algorithm>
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
    Bytes(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool done() const { return position_ >= size_; }
    unsigned pick(unsigned n) { return next() % n; }
    std::string text(std::size_t most)
    {
        const std::size_t length = std::min<std::size_t>(next() % (most + 1), size_ - position_);
        std::string out(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return out;
    }

private:
    unsigned next() { return position_ < size_ ? data_[position_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace

// Any sequence of clicks, keys, pastes, selections, conversions and added
// currencies: after each one the calculator's invariants hold, and only the
// conversion error escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    pelkin::test::EngineDriver driver(',', true);
    while (!in.done()) {
        try {
            driver.step(in);
        } catch (const pelkin::ConversionError&) {
        }
        if (const std::string broken = pelkin::brokenInvariant(driver.calc()); !broken.empty()) {
            std::fprintf(stderr, "%s after %s\n", broken.c_str(), driver.lastEvent().name.c_str());
            std::abort();
        }
    }
    return 0;
}
