// The software extended format against the x87: the first byte picks an
// operation, the next twenty are two operands' bits, the rest is a number text
// read both ways.
#include "tests/extendedagreement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

using namespace pelkin;
using namespace pelkin::agreement;

namespace {

// Only the encodings the format's operations produce: the integer bit set
// exactly when the exponent field is not zero.
long double operand(const std::uint8_t* bytes)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    if ((signExponent & 0x7FFF) == 0)
        significand &= ~(1ULL << 63);
    else
        significand |= 1ULL << 63;
    return extendedFromBits(signExponent, significand);
}

void check(const std::optional<std::string>& message)
{
    if (message) {
        std::cerr << *message << '\n';
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 21)
        return 0;
    const long double a = operand(data + 1);
    const long double b = operand(data + 11);
    const int ops = static_cast<int>(Operation::count);
    check(disagreement(static_cast<Operation>(data[0] % ops), a, b));
    if (!isinf(a) && !isnan(a))
        check(textDisagreement(a, data[0] % 18));
    if (size > 21)
        check(readingDisagreement(std::string(reinterpret_cast<const char*>(data + 21), size - 21)));
    return 0;
}
