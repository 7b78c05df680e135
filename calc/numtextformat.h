#pragma once

// The number texts written once for both value types; numtext.cpp and
// softnumtext.cpp instantiate them.

#include "calc/entry.h"
#include "calc/errors.h"
#include "calc/extended.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace pelkin::format {

// A finite non-zero magnitude as 0.d1d2…dN × 10^exponent, d1 not zero.
struct Digits {
    char d[18];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

template <class T> Digits digitsOf(T value)
{
    Digits out;
    out.negative = signbit(value);
    decimal18(value, out.d, out.exponent);
    out.count = 18;
    return out;
}

// Rounds half away from zero to `keep` digits (0 ≤ keep < count) and drops
// trailing zeros. A carry out of d1 leaves the single digit 1.
inline void roundTo(Digits& x, int keep)
{
    bool up = x.d[keep] >= '5';
    x.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9')
            --i;
        if (i < 0) {
            x.d[0] = '1';
            x.count = 1;
            ++x.exponent;
        } else {
            ++x.d[i];
            x.count = i + 1;
        }
    }
    while (x.count > 0 && x.d[x.count - 1] == '0')
        --x.count;
}

inline void dropTrailingZeros(Digits& x)
{
    while (x.count > 0 && x.d[x.count - 1] == '0')
        --x.count;
}

inline void appendExponentForm(std::string& out, const Digits& x, char separator)
{
    out += x.d[0];
    if (x.count > 1) {
        out += separator;
        out.append(x.d + 1, x.count - 1);
    }
    out += 'E';
    out += std::to_string(x.exponent - 1);
}

// The general format of `x` (already rounded, trailing zeros dropped).
inline std::string generalForm(const Digits& x, char separator)
{
    std::string out;
    out.reserve(24);
    if (x.negative)
        out += '-';
    if (x.exponent > 15 || x.exponent < -3) {
        appendExponentForm(out, x, separator);
    } else if (x.exponent >= 1) {
        int whole = x.exponent;
        for (int i = 0; i < whole; ++i)
            out += i < x.count ? x.d[i] : '0';
        if (x.count > whole) {
            out += separator;
            out.append(x.d + whole, x.count - whole);
        }
    } else {
        out += '0';
        out += separator;
        out.append(-x.exponent, '0');
        out.append(x.d, x.count);
    }
    return out;
}

template <class T> std::string numtotext(T value, char separator)
{
    if (hasZeroExponent(value))
        return "0";
    Digits x = digitsOf(value);
    roundTo(x, 15);
    return generalForm(x, separator);
}

template <class T> std::string numtoentry(T value, char separator)
{
    if (hasZeroExponent(value))
        return "0";
    const Digits exact = digitsOf(value);
    // Only exponent forms with three or four exponent digits need fewer digits,
    // and one digit always fits; each try rounds the 18-digit form afresh.
    for (int keep = 15;; --keep) {
        Digits x = exact;
        roundTo(x, keep);
        std::string text = generalForm(x, separator);
        if (text.size() <= Entry::capacity || keep == 1)
            return text;
    }
}

template <class T> std::string numtofixed(T value, int decimals, char separator)
{
    if (decimals < 0)
        decimals = 0;
    Digits x;
    if (!hasZeroExponent(value)) {
        x = digitsOf(value);
        int keep = x.exponent + decimals;
        if (keep < 0) {
            x = Digits{};
        } else if (keep < 18) {
            roundTo(x, keep);
        } else {
            dropTrailingZeros(x);
        }
    }

    std::string out;
    out.reserve(24);
    if (x.negative)
        out += '-';
    if (x.exponent > 18) {
        appendExponentForm(out, x, separator);
        return out;
    }
    int whole = x.exponent > 0 ? x.exponent : 0;
    if (whole == 0)
        out += '0';
    for (int i = 0; i < whole; ++i)
        out += i < x.count ? x.d[i] : '0';
    if (decimals > 0) {
        out += separator;
        std::size_t start = out.size();
        out.append(std::min(-x.exponent > 0 ? -x.exponent : 0, decimals), '0');
        if (x.count > whole)
            out.append(x.d + whole, x.count - whole);
        out.resize(start + decimals, '0');
    }
    return out;
}

template <class T> T texttonum(std::string_view text, char separator)
{
    auto fail = [&]() -> T { throw ConversionError(conversionMessage(text)); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The significant digits of integer and fraction part together, leading zeros dropped.
    std::string digits;
    long long fractionDigits = 0;
    bool mantissa = false;
    for (; i < n && isDigit(text[i]); ++i) {
        mantissa = true;
        if (!digits.empty() || text[i] != '0')
            digits += text[i];
    }
    if (i < n && text[i] == separator) {
        mantissa = true;
        for (++i; i < n && isDigit(text[i]); ++i) {
            ++fractionDigits;
            if (!digits.empty() || text[i] != '0')
                digits += text[i];
        }
    }
    if (!mantissa)
        return fail();

    long long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        for (; i < n && isDigit(text[i]); ++i) {
            if (exponent >= 500)
                return fail();
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return fail();

    T value = 0;
    if (!digits.empty()) {
        // Digits and exponent only: no decimal point, so no C locale can misread it.
        // Fraction digits that were leading zeros still count in the scale.
        digits += 'e';
        digits += std::to_string(exponent - fractionDigits);
        readDecimal(digits, value);
        if (isinf(value))
            return fail();
    }
    return negative ? -value : value;
}

} // namespace pelkin::format
