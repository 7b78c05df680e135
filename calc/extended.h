#pragma once

#include <cstdint>
#include <string>

// The engine computes on `Extended`, the 80-bit extended format: the hardware's
// long double, or the same format in software, giving the same bits. CMake alone
// picks one and says which in PELKIN_HARD_EXTENDED.
#ifndef PELKIN_HARD_EXTENDED
#error "PELKIN_HARD_EXTENDED comes from CMake (target pelkin_extended)"
#endif
#if PELKIN_HARD_EXTENDED
#include <cmath>
#include <cstring>
#else
#include "calc/softextended.h"
#endif

namespace pelkin {

#if PELKIN_HARD_EXTENDED
static_assert(sizeof(long double) == 16 && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384,
              "long double must be the x87 80-bit extended format");

using Extended = long double;

inline long double extendedFromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline std::uint16_t signExponentOf(long double x)
{
    std::uint16_t signExponent;
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return signExponent;
}

inline std::uint64_t significandOf(long double x)
{
    std::uint64_t significand;
    std::memcpy(&significand, &x, 8);
    return significand;
}

inline long double sqrt(long double x)
{
    return std::sqrt(x);
}
inline bool isnan(long double x)
{
    return std::isnan(x);
}
inline bool isinf(long double x)
{
    return std::isinf(x);
}
inline bool signbit(long double x)
{
    return std::signbit(x);
}

inline bool hasZeroExponent(long double x)
{
    return (signExponentOf(x) & 0x7FFF) == 0;
}

// glibc's printf and strtold are exact for the x87 format (hardextended.cpp).
void decimal18(long double x, char digits[18], int& exponent);
void readDecimal(const std::string& digitsAndExponent, long double& value);
#else
using Extended = SoftExtended;

inline SoftExtended extendedFromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    return SoftExtended::fromBits(signExponent, significand);
}

inline std::uint16_t signExponentOf(SoftExtended x)
{
    return x.signExponent();
}
inline std::uint64_t significandOf(SoftExtended x)
{
    return x.significand();
}
#endif

} // namespace pelkin
