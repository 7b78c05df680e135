#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace pelkin {

// The 80-bit extended format computed in software, bit for bit as the x87 does
// it: 64-bit significand with explicit integer bit, 15-bit exponent, round to
// nearest even, gradual underflow, overflow to infinity. It holds the format's
// own bit pattern, so copies are plain and no operation allocates.
class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Integers are exact; floating-point values go through fromNative only, so a
    // literal of another format never slips in.
    template <std::signed_integral I> SoftExtended(I value)
        : SoftExtended(Integer{static_cast<long long>(value)})
    {
    }

    static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        SoftExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    // The native long double rounded once to the format (exact on x86-64).
    static SoftExtended fromNative(long double value);

    std::uint16_t signExponent() const { return signExponent_; }
    std::uint64_t significand() const { return significand_; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a)
    {
        return fromBits(a.signExponent_ ^ 0x8000, a.significand_);
    }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // IEEE order: NaN is unordered, -0 equals +0.
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
    friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

private:
    struct Integer {
        long long value;
    };
    explicit SoftExtended(Integer integer);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

SoftExtended sqrt(SoftExtended x);
bool isnan(SoftExtended x);
bool isinf(SoftExtended x);
inline bool signbit(SoftExtended x)
{
    return (x.signExponent() & 0x8000) != 0;
}
// Zero, negative zero and the denormals: the values written "0".
inline bool hasZeroExponent(SoftExtended x)
{
    return (x.signExponent() & 0x7FFF) == 0;
}

// The magnitude of a finite non-zero value as 0.d1…d18 × 10^exponent, rounded to
// nearest even, d1 not zero.
void decimal18(SoftExtended x, char digits[18], int& exponent);

// The value of "<digits>e<exponent>" (ASCII digits, an optional exponent sign),
// rounded once, straight to the format; infinity beyond its range.
void readDecimal(const std::string& digitsAndExponent, SoftExtended& value);

} // namespace pelkin
