#include "calc/numtext.h"

#include "calc/entry.h"
#include "calc/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pelkin {
namespace {

// A finite non-zero magnitude as 0.d1d2…dN × 10^exponent, d1 not zero.
struct Digits {
    char d[18];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// The value rounded to nearest at 18 significant digits. glibc's printf is exact
// for long double, which a scaling loop in binary would not be.
Digits decimal18(long double value)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    Digits out;
    out.negative = std::signbit(value);
    // "d.ddddddddddddddddde±x": the point is the C library's locale's, so skip
    // whatever stands between the digits.
    int i = 0;
    for (; i < n && out.count < 18; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9')
            out.d[out.count++] = buf[i];
        else if (buf[i] == 'e')
            break;
    }
    while (i < n && buf[i] != 'e')
        ++i;
    out.exponent = std::atoi(buf + i + 1) + 1;
    return out;
}

// Rounds half away from zero to `keep` digits (0 ≤ keep < count) and drops
// trailing zeros. A carry out of d1 leaves the single digit 1.
void roundTo(Digits& x, int keep)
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

void dropTrailingZeros(Digits& x)
{
    while (x.count > 0 && x.d[x.count - 1] == '0')
        --x.count;
}

void appendExponentForm(std::string& out, const Digits& x, char separator)
{
    out += x.d[0];
    if (x.count > 1) {
        out += separator;
        out.append(x.d + 1, x.count - 1);
    }
    out += 'E';
    out += std::to_string(x.exponent - 1);
}

bool isZeroExponent(long double value)
{
    int c = std::fpclassify(value);
    return c == FP_ZERO || c == FP_SUBNORMAL;
}

// The general format of `x` (already rounded, trailing zeros dropped).
std::string generalForm(const Digits& x, char separator)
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

} // namespace

std::string numtotext(long double value, char separator)
{
    if (isZeroExponent(value))
        return "0";
    Digits x = decimal18(value);
    roundTo(x, 15);
    return generalForm(x, separator);
}

std::string numtoentry(long double value, char separator)
{
    if (isZeroExponent(value))
        return "0";
    const Digits exact = decimal18(value);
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

std::string numtofixed(long double value, int decimals, char separator)
{
    if (decimals < 0)
        decimals = 0;
    Digits x;
    if (!isZeroExponent(value)) {
        x = decimal18(value);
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

std::string conversionMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Fließkommawert";
    return message;
}

long double texttonum(std::string_view text, char separator)
{
    auto fail = [&]() -> long double { throw ConversionError(conversionMessage(text)); };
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

    if (digits.empty())
        return negative ? -0.0L : 0.0L;

    // Digits and exponent only: no decimal point, so no C locale can misread it.
    // Fraction digits that were leading zeros still count in the scale.
    digits += 'e';
    digits += std::to_string(exponent - fractionDigits);
    long double value = std::strtold(digits.c_str(), nullptr);
    if (std::isinf(value))
        return fail();
    return negative ? -value : value;
}

} // namespace pelkin
