/*
 * Runs the same calculation through long double and through SoftExtended and describes the first
 * difference found. Operands pass from one format to the other as raw bits, so a difference comes
 * from the operation and not from a conversion. There is one check for arithmetic and ordering,
 * one for writing numbers and one for reading them. Each returns an empty optional on agreement,
 * and otherwise a message with the bits or texts concerned. The functions keep no state, so they
 * can be called in any order.
 */
#pragma once

// The hardware and the software extended format side by side, shared by the
// agreement test and its fuzz target. x86-64 only.

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/numtext.h"
#include "calc/softnumtext.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelkin::agreement {

// Copies the bits without rounding. The calls to soft::numtotext and the like are not hidden by
// this function, since a name before :: is looked up among scopes and types only.
inline SoftExtended soft(long double x)
{
    return SoftExtended::fromBits(signExponentOf(x), significandOf(x));
}

// Hexadecimal shows what a decimal text could hide, such as the last bit or a NaN's payload: 1 is
// 3FFF:8000000000000000.
inline std::string bitsText(std::uint16_t signExponent, std::uint64_t significand)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", signExponent,
                  static_cast<unsigned long long>(significand));
    return buf;
}

inline std::string bitsText(long double x)
{
    return bitsText(signExponentOf(x), significandOf(x));
}
inline std::string bitsText(SoftExtended x)
{
    return bitsText(x.signExponent(), x.significand());
}

// Same bits, or both NaN (the engine only asks whether a result is a NaN).
inline bool same(long double hard, SoftExtended soft)
{
    if (isnan(hard) || isnan(soft))
        return isnan(hard) && isnan(soft);
    // Bits are compared because == would take 0 and -0 for equal.
    return signExponentOf(hard) == soft.signExponent() && significandOf(hard) == soft.significand();
}

// count is the number of operations and must stay last, as EdgeOperands loops up to it. A new
// operation needs its own case in disagreement(), where the default compares order, and its name
// in the test's list.
enum class Operation { add, subtract, multiply, divide, squareRoot, compare, count };

inline const char* name(Operation op)
{
    switch (op) {
    case Operation::add:
        return "+";
    case Operation::subtract:
        return "-";
    case Operation::multiply:
        return "*";
    case Operation::divide:
        return "/";
    case Operation::squareRoot:
        return "sqrt";
    case Operation::compare:
        return "compare";
    default:
        return "?";
    }
}

// A description of the disagreement, or nothing when both paths agree.
inline std::optional<std::string> disagreement(Operation op, long double a, long double b)
{
    const SoftExtended sa = soft(a), sb = soft(b);
    long double hard = 0;
    SoftExtended software;
    switch (op) {
    case Operation::add:
        hard = a + b;
        software = sa + sb;
        break;
    case Operation::subtract:
        hard = a - b;
        software = sa - sb;
        break;
    case Operation::multiply:
        hard = a * b;
        software = sa * sb;
        break;
    case Operation::divide:
        hard = a / b;
        software = sa / sb;
        break;
    case Operation::squareRoot:
        // b plays no part in the root, though the message still prints it.
        hard = std::sqrt(a);
        software = sqrt(sa);
        break;
    // An ordering gives no value for same() to check, so this case returns by itself. With a NaN
    // operand, only != holds.
    default: {
        const bool hardOrder[] = {(a < b), a == b, (a > b), a <= b, a != b};
        const bool softOrder[] = {(sa < sb), sa == sb, (sa > sb), sa <= sb, sa != sb};
        for (int i = 0; i < 5; ++i)
            if (hardOrder[i] != softOrder[i])
                return "compare " + bitsText(a) + " " + bitsText(b);
        return std::nullopt;
    }
    }
    if (same(hard, software))
        return std::nullopt;
    return bitsText(a) + " " + name(op) + " " + bitsText(b) + ": hardware " + bitsText(hard) + ", software " +
        bitsText(software);
}

// Both ways of writing `x`: the general format, the entry's and a fixed one.
inline std::optional<std::string> textDisagreement(long double x, int decimals)
{
    const SoftExtended s = soft(x);
    const std::string texts[][2] = {
        {numtotext(x, ','), soft::numtotext(s, ',')},
        {numtoentry(x, '.'), soft::numtoentry(s, '.')},
        {numtofixed(x, decimals, ','), soft::numtofixed(s, decimals, ',')},
    };
    // Stops at the first pair that differs, so a message shows one format even if others differ
    // too.
    for (const auto& pair : texts)
        if (pair[0] != pair[1])
            return bitsText(x) + ": hardware \"" + pair[0] + "\", software \"" + pair[1] + "\"";
    return std::nullopt;
}

// Both ways of reading `text` ("." separator): the same value or both refused.
inline std::optional<std::string> readingDisagreement(const std::string& text)
{
    // An empty optional stands for a refused text. Only ConversionError counts as a refusal;
    // another exception leaves the function and fails the test.
    std::optional<long double> hard;
    std::optional<SoftExtended> software;
    try {
        hard = texttonum(text, '.');
    } catch (const ConversionError&) {
    }
    try {
        software = soft::texttonum(text, '.');
    } catch (const ConversionError&) {
    }
    if (hard.has_value() != software.has_value())
        return "\"" + text + "\": only one path refuses it";
    // Both are filled or both empty by now, so checking one is enough before reading the two.
    if (hard && !same(*hard, *software))
        return "\"" + text + "\": hardware " + bitsText(*hard) + ", software " + bitsText(*software);
    return std::nullopt;
}

} // namespace pelkin::agreement
