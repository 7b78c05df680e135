/*
 * Carries out SoftExtended arithmetic and decimal conversion with MPFR at 64 bits of precision.
 * Bit patterns are unpacked into a Number, one MPFR operation rounds to nearest even, and finish
 * rounds again for denormals and packs the bits back. The exponent range is a setting of MPFR
 * itself, so useFormatRange must run before the operation: overflow and gradual underflow depend
 * on it. Integer construction, comparison and the isnan and isinf tests work on the bits alone.
 */
#include "calc/softextended.h"

#include <mpfr.h>

#include <bit>
#include <utility>

namespace pelkin {
namespace {

constexpr mpfr_prec_t precision = 64;
// MPFR writes a value as 0.1xxx × 2^e. The largest finite extended value lies
// below 2^16384; the smallest denormal, 2^-16445, is 0.1 × 2^-16444.
constexpr mpfr_exp_t largestExponent = 16384;
constexpr mpfr_exp_t smallestExponent = -16444;
// From here down the format has fewer than 64 significant bits.
constexpr mpfr_exp_t smallestNormalExponent = -16381;
constexpr std::uint16_t signBit = 0x8000;
constexpr std::uint16_t exponentMask = 0x7FFF;
constexpr int exponentBias = 16383;
constexpr std::uint64_t integerBit = 1ULL << 63;
// Rounded up to whole limbs: one of 64 bits or two of 32.
constexpr int limbCount = (precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "limbs of 32 or 64 bits");

// Every operation sets the range itself, so nothing else using MPFR can change
// what the format means.
void useFormatRange()
{
    mpfr_set_emin(smallestExponent);
    mpfr_set_emax(largestExponent);
}

// An MPFR number on a significand of our own, so nothing is allocated.
class Number {
public:
    Number() { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, precision, limbs_); }
    explicit Number(SoftExtended value)
    {
        const std::uint16_t se = value.signExponent();
        // MPFR takes the sign from the kind, so a negative kind makes -0 or -infinity.
        const int sign = (se & signBit) ? -1 : 1;
        const int biased = se & exponentMask;
        std::uint64_t significand = value.significand();
        if (biased == exponentMask) {
            const bool infinite = (significand << 1) == 0;
            mpfr_custom_init_set(x_, sign * (infinite ? MPFR_INF_KIND : MPFR_NAN_KIND), 0, precision, limbs_);
            return;
        }
        // Must come before the normalizing shift: countl_zero(0) is 64, and shifting a 64-bit
        // value that far is undefined.
        if (significand == 0) {
            mpfr_custom_init_set(x_, sign * MPFR_ZERO_KIND, 0, precision, limbs_);
            return;
        }
        // Denormals share the exponent of the smallest normal, without the integer bit.
        const int shift = std::countl_zero(significand);
        significand <<= shift;
        // The extra 1 is there because MPFR puts the leading bit after the point: 1.0 has field
        // 16383 and gets exponent 1. The smallest denormal has field 0 and shift 63, giving 1 -
        // 16383 + 1 - 63 = -16444, which is smallestExponent.
        const mpfr_exp_t exponent = (biased == 0 ? 1 : biased) - exponentBias + 1 - shift;
        setLimbs(significand);
        mpfr_custom_init_set(x_, sign * MPFR_REGULAR_KIND, exponent, precision, limbs_);
    }

    mpfr_ptr get() { return x_; }

    SoftExtended value() const
    {
        const std::uint16_t sign = mpfr_signbit(x_) ? signBit : 0;
        // Every NaN leaves as this one quiet pattern; the sign and payload of an operand are not
        // kept.
        if (mpfr_nan_p(x_))
            return SoftExtended::fromBits(signBit | exponentMask, integerBit | integerBit >> 1);
        if (mpfr_inf_p(x_))
            return SoftExtended::fromBits(sign | exponentMask, integerBit);
        if (mpfr_zero_p(x_))
            return SoftExtended::fromBits(sign, 0);
        const mpfr_exp_t exponent = mpfr_get_exp(x_);
        std::uint64_t significand = getLimbs();
        // At the limit, -16381 - 1 + 16383 gives field 1, the lowest of a normal number. Anything
        // smaller gets field 0 and a shifted significand: exponent -16444 shifts by 63 and leaves
        // 1.
        if (exponent >= smallestNormalExponent)
            return SoftExtended::fromBits(sign | static_cast<std::uint16_t>(exponent - 1 + exponentBias),
                                          significand);
        // Rounded to whole multiples of the smallest denormal before, so the shift drops zeros.
        return SoftExtended::fromBits(sign, significand >> (smallestNormalExponent - exponent));
    }

private:
    void setLimbs(std::uint64_t significand)
    {
        if constexpr (GMP_NUMB_BITS == 64) {
            limbs_[0] = static_cast<mp_limb_t>(significand);
        } else {
            limbs_[0] = static_cast<mp_limb_t>(significand);
            // The low limb comes first. The index is 1 here, but written so that it stays inside
            // the array with 64-bit limbs, where this branch is still compiled.
            limbs_[limbCount - 1] = static_cast<mp_limb_t>(significand >> 32);
        }
    }
    std::uint64_t getLimbs() const
    {
        const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x_));
        if constexpr (GMP_NUMB_BITS == 64)
            return limbs[0];
        else
            return static_cast<std::uint64_t>(limbs[limbCount - 1]) << 32 | limbs[0];
    }

    mp_limb_t limbs_[limbCount] = {};
    // Points into limbs_, so a Number must stay where it was built; a copy would still refer to
    // the first one's limbs.
    mpfr_t x_;
};

// The result rounded once more where the format has fewer bits (gradual
// underflow), knowing which way the first rounding went.
SoftExtended finish(Number& result, int ternary)
{
    // A value just below halfway between two denormals may already have been rounded up to exactly
    // halfway. The ternary value is positive then, which makes this step round down rather than to
    // even.
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return result.value();
}

using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

SoftExtended binary(Binary operation, SoftExtended a, SoftExtended b)
{
    useFormatRange();
    Number x(a), y(b), r;
    return finish(r, operation(r.get(), x.get(), y.get(), MPFR_RNDN));
}

} // namespace

SoftExtended::SoftExtended(Integer integer)
{
    const long long value = integer.value;
    if (value == 0)
        return;
    // Negated as unsigned, because the smallest long long has no positive counterpart; its
    // magnitude 2^63 fits here.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    // For 5 the shift is 61, so the top bit lands on the integer bit and the exponent is 16383 +
    // 2, as 5 is 1.25 × 2^2.
    signExponent_ = static_cast<std::uint16_t>((value < 0 ? signBit : 0) | (exponentBias + 63 - shift));
}

SoftExtended SoftExtended::fromNative(long double value)
{
    useFormatRange();
    Number r;
    return finish(r, mpfr_set_ld(r.get(), value, MPFR_RNDN));
}

SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return binary(mpfr_add, a, b);
}
SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return binary(mpfr_sub, a, b);
}
SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    return binary(mpfr_mul, a, b);
}
// Nothing is thrown for a zero divisor: 1 / 0 gives infinity and 0 / 0 gives NaN.
SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    return binary(mpfr_div, a, b);
}

// A negative value gives NaN, except that -0 stays -0.
SoftExtended sqrt(SoftExtended a)
{
    useFormatRange();
    Number x(a), r;
    return finish(r, mpfr_sqrt(r.get(), x.get(), MPFR_RNDN));
}

bool isnan(SoftExtended x)
{
    // The shift drops the integer bit, which is set in an infinity too and so tells nothing.
    return (x.signExponent() & exponentMask) == exponentMask && (x.significand() << 1) != 0;
}

bool isinf(SoftExtended x)
{
    return (x.signExponent() & exponentMask) == exponentMask && (x.significand() << 1) == 0;
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b)
{
    if (isnan(a) || isnan(b))
        return std::partial_ordering::unordered;
    const bool aZero = (a.signExponent_ & exponentMask) == 0 && a.significand_ == 0;
    const bool bZero = (b.signExponent_ & exponentMask) == 0 && b.significand_ == 0;
    if (aZero && bZero)
        return std::partial_ordering::equivalent;
    // Zeros count as not negative whatever their sign bit, so -0 compared with 5 goes on to the
    // magnitudes.
    const bool aNegative = signbit(a) && !aZero;
    const bool bNegative = signbit(b) && !bZero;
    if (aNegative != bNegative)
        return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    // Exponent field, then significand, orders magnitudes, denormals included.
    auto magnitude = [](SoftExtended x) { return std::pair(x.signExponent_ & exponentMask, x.significand_); };
    std::partial_ordering order = magnitude(a) <=> magnitude(b);
    // Swapping the sides reverses the order for two negatives: -3 has the greater magnitude than
    // -2 and so is less.
    return aNegative ? 0 <=> order : order;
}

void decimal18(SoftExtended x, char digits[18], int& exponent)
{
    useFormatRange();
    Number magnitude(x);
    // Without this a negative value would put '-' into buffer[0] and shift the digits by one.
    mpfr_abs(magnitude.get(), magnitude.get(), MPFR_RNDN);
    char buffer[18 + 2];
    mpfr_exp_t decimalExponent = 0;
    mpfr_get_str(buffer, &decimalExponent, 10, 18, magnitude.get(), MPFR_RNDN);
    for (int i = 0; i < 18; ++i)
        digits[i] = buffer[i];
    // MPFR's string also means 0.d1d2…, so the exponent needs no adjustment: 1 gives the digit 1,
    // seventeen zeros and exponent 1.
    exponent = static_cast<int>(decimalExponent);
}

void readDecimal(const std::string& digitsAndExponent, SoftExtended& value)
{
    useFormatRange();
    Number r;
    // "1e4999" lies beyond 2^16384 and becomes infinity here, which format::texttonum turns into a
    // ConversionError.
    int ternary = mpfr_strtofr(r.get(), digitsAndExponent.c_str(), nullptr, 10, MPFR_RNDN);
    value = finish(r, ternary);
}

} // namespace pelkin
