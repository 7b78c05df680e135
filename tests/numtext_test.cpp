#include "calc/calculator.h"
#include "calc/entry.h"
#include "calc/errors.h"
#include "calc/numtext.h"
#include "tests/support/nativeextended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace pelkin;

namespace {

// Rows are written with ","; each runs once more with "." in its place.
std::string withSeparator(std::string text, char separator)
{
    for (char& c : text)
        if (c == ',')
            c = separator;
    return text;
}

class BothSeparators : public testing::TestWithParam<char> {
protected:
    char sep() const { return GetParam(); }
    std::string t(const char* text) const { return withSeparator(text, sep()); }
};

INSTANTIATE_TEST_SUITE_P(Separators, BothSeparators, testing::Values(',', '.'),
                         [](const auto& row) { return row.param == ',' ? "comma" : "point"; });

// Literals are the platform's long double, rounded once to the extended format;
// the format's own constants come from their bits.
Extended x(long double value)
{
    return extendedFromNative(value);
}

const Extended largest = extendedFromBits(0x7FFE, ~0ULL);
const Extended smallestNormal = extendedFromBits(0x0001, 1ULL << 63);
const Extended smallestDenormal = extendedFromBits(0x0000, 1);

// The neighbours of a positive normal value.
Extended nextDown(Extended v)
{
    std::uint16_t e = signExponentOf(v);
    std::uint64_t m = significandOf(v);
    if (m == 1ULL << 63 && e > 1)
        return extendedFromBits(static_cast<std::uint16_t>(e - 1), ~0ULL);
    return extendedFromBits(e, m - 1);
}

Extended nextUp(Extended v)
{
    std::uint16_t e = signExponentOf(v);
    std::uint64_t m = significandOf(v);
    if (m == ~0ULL)
        return extendedFromBits(static_cast<std::uint16_t>(e + 1), 1ULL << 63);
    return extendedFromBits(e, m + 1);
}

TEST_P(BothSeparators, NumtotextWritesGeneralFormWith15Digits)
{
    struct Row {
        Extended value;
        const char* text;
    };
    const Row rows[] = {
        {x(0.0L), "0"},
        {x(-0.0L), "0"},
        {x(15.0L), "15"},
        {x(-2.5L), "-2,5"},
        {x(1) / x(3), "0,333333333333333"},
        {x(2) / x(3), "0,666666666666667"},
        {sqrt(x(2)), "1,4142135623731"},
        {x(0.1L) + x(0.2L), "0,3"},
        {x(0.0001L), "0,0001"},
        {x(0.00001L), "1E-5"},
        {x(-0.00000025L), "-2,5E-7"},
        {x(999999999999999.0L), "999999999999999"},
        {x(1e15L), "1E15"},
        {x(1234567890123456.0L), "1,23456789012346E15"},
        {x(1.5e300L), "1,5E300"},
        {x(100.0L), "100"},
        {x(123456789) * x(987654321), "1,21932631112635E17"},
        {sqrt(x(3)), "1,73205080756888"},
        {x(9999999999999995.0L), "1E16"}, // a carry out of d1 raises the exponent
        {x(0.00099999999999999995L), "0,001"},
        {x(-1.23456789012346e-100L), "-1,23456789012346E-100"},
        {x(1e4000L), "1E4000"},
        {largest, "1,18973149535723E4932"},
        {smallestNormal, "3,36210314311209E-4932"},
        {smallestDenormal, "0"},
        {-smallestNormal / 2, "0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(numtotext(row.value, sep()), t(row.text)) << row.text;
}

TEST_P(BothSeparators, NumtotextRoundsHalfAwayOnThe18DigitForm)
{
    // The first extended value on the far side of a boundary, where its 18-digit
    // form reaches ...5 in the 16th digit and rounds away; its neighbour toward
    // zero stays on ...4999 and rounds down. The 18-digit form rounds first, so
    // each boundary lies half a unit of the 18th digit below the 15-digit one.
    struct Row {
        Extended value;
        const char* text;
        const char* towardZero;
    };
    const Row rows[] = {
        {extendedFromBits(0x3FFF, 0x800000000000B3F7ULL), "1,00000000000001", "1"},
        {-extendedFromBits(0x3FFF, 0x800000000000B3F7ULL), "-1,00000000000001", "-1"},
        {extendedFromBits(0x3FFB, 0xFCD6E9BA37B29178ULL), "0,123456789012346", "0,123456789012345"},
        // A carry out of the first digit raises the exponent.
        {extendedFromBits(0x4034, 0x8E1BC9BF03FFEBFBULL), "1E16", "9,99999999999999E15"},
        {extendedFromBits(0x3FF5, 0x83126E978D4FCCC5ULL), "0,001", "0,000999999999999999"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(numtotext(row.value, sep()), t(row.text));
        EXPECT_EQ(numtotext(nextDown(row.value), sep()), t(row.towardZero));
        EXPECT_EQ(numtotext(nextUp(row.value), sep()), t(row.text));
    }
}

TEST_P(BothSeparators, NumtofixedKeepsExactlyTheAskedDecimals)
{
    struct Row {
        Extended value;
        int decimals;
        const char* text;
    };
    const Row rows[] = {
        {x(1234.567L), 2, "1234,57"},
        {x(1.25L), 1, "1,3"},
        {x(1.35L), 1, "1,4"},
        {x(1.005L), 2, "1,01"},
        {x(2.675L), 2, "2,68"},
        {x(-0.005L), 2, "-0,01"},
        {x(-0.001L), 2, "-0,00"},
        {x(-0.0001L), 2, "0,00"},
        {x(7.0L), 0, "7"},
        {x(0.0L), 2, "0,00"},
        {x(-0.0L), 0, "0"},
        {x(12.0L), 2, "12,00"},
        {x(12.345L), 2, "12,35"},
        {x(12.345L), 1, "12,3"},
        {x(12.35L), 1, "12,4"},
        {x(12.4L), 0, "12"},
        {x(9.96L), 1, "10,0"},
        {x(0.5L), 0, "1"},
        {x(2.5L), 0, "3"},
        {x(-2.5L), 0, "-3"},
        {x(-0.4L), 0, "-0"}, // the sign stays when no digit is left
        {x(0.125L), 2, "0,13"},
        {x(-7.005L), 2, "-7,01"},
        {x(999999999999999999.0L), 2, "999999999999999999,00"},
        {x(0.0000000000000001L), 16, "0,0000000000000001"},
        {x(1e18L), 2, "1E18"},
        {x(1.5e20L), 0, "1,5E20"},
        {x(123456789012345678.9L), 1, "123456789012345679,0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(numtofixed(row.value, row.decimals, sep()), t(row.text))
            << row.text << " with " << row.decimals;
}

TEST_P(BothSeparators, TexttonumAcceptsTheNumberGrammar)
{
    struct Row {
        const char* text;
        Extended value;
    };
    const Row rows[] = {
        {"12", 12},
        {" 12 ", 12},
        {"+12", 12},
        {"12,", 12},
        {",", 0},
        {",5", x(0.5L)},
        {"1E3", 1000},
        {"1e+3", 1000},
        {"1E-3", x(0.001L)},
        {"1E", 1},
        {"1E+", 1},
        {"007", 7},
        {"  -0,50  ", x(-0.5L)},
        {"1E600", x(1e600L)},
        {"1E0000000000003", 1000},
        {"0,1", x(0.1L)},
        {"1,4142135623731", x(1.4142135623731L)},
        {"123456789012345678901234567890", x(123456789012345678901234567890.0L)},
        {"1E-4950", x(1e-4950L)},
        {"1E-4999", 0},
        {"0,000000001E-4940", x(1e-4949L)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(texttonum(t(row.text), sep()), row.value) << row.text;

    EXPECT_TRUE(signbit(texttonum("-0", sep())));
    EXPECT_TRUE(signbit(texttonum(t("-,"), sep())));
    EXPECT_FALSE(signbit(texttonum("0", sep())));
}

TEST_P(BothSeparators, TexttonumRefusesEverythingElse)
{
    const char* rows[] = {
        "",      " ",   "-",   "+",  "E5",   "1 2", "1E15,", "1E6000", ",,",     "1,2,3", "--1",    "+-1",
        "1E+-3", "\t1", "1\n", "1x", "0x10", "inf", "nan",   "1E4933", "2E4932", "1 E3",  "1E5000",
    };
    for (const char* row : rows)
        EXPECT_THROW(texttonum(t(row), sep()), ConversionError) << t(row);
    // The other of "." and "," is no separator.
    EXPECT_THROW(texttonum(sep() == ',' ? "1.5" : "1,5", sep()), ConversionError);
    EXPECT_THROW(texttonum(std::string("1\0", 2), sep()), ConversionError);
}

TEST(Texttonum, ErrorMessageQuotesTheText)
{
    try {
        texttonum("-", ',');
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'-' ist kein gültiger Fließkommawert");
    }
}

TEST(Texttonum, IsCorrectlyRoundedAtHalfwayPoints)
{
    // 2^64 + 1 lies exactly between two extended values; ties go to even.
    EXPECT_EQ(texttonum("18446744073709551617", '.'), extendedFromBits(0x403F, 1ULL << 63));
    EXPECT_EQ(texttonum("18446744073709551619", '.'), extendedFromBits(0x403F, (1ULL << 63) + 2));
    EXPECT_EQ(texttonum("184467440737095516170000000000000000000000000000001E-31", '.'),
              extendedFromBits(0x403F, (1ULL << 63) + 1));
}

TEST(Texttonum, SurvivesHostileText)
{
    std::string longDigits(1'000'000, '9');
    EXPECT_THROW(texttonum(longDigits, ','), ConversionError); // beyond the range
    std::string longFraction = "0," + std::string(1'000'000, '0') + "1";
    EXPECT_EQ(texttonum(longFraction, ','), 0);
    std::string longZeros(1'000'000, '0');
    EXPECT_EQ(texttonum(longZeros, ','), 0);
    EXPECT_THROW(texttonum(std::string(100'000, ' '), ','), ConversionError);
    EXPECT_THROW(texttonum("1E" + std::string(100'000, '9'), ','), ConversionError);
    EXPECT_EQ(texttonum("1E" + std::string(100'000, '0') + "3", ','), 1000);
    EXPECT_THROW(texttonum("\xc3\xa9", ','), ConversionError);
}

// What the reader promises for any text it accepts: the text is a decimal
// number, blanks aside, and the value is that number correctly rounded, as
// the C library's reader of the same format finds it.
TEST(Texttonum, AcceptedTextIsTheCorrectlyRoundedNumber)
{
#if !PELKIN_HARD_EXTENDED
    GTEST_SKIP() << "the C library reads this format only where it is long double";
#else
    {
        std::mt19937_64 random(7);
        const char alphabet[] = "0123456789,.eE+- \0\xff\t";
        int accepted = 0;
        for (int i = 0; i < 200'000; ++i) {
            std::string text(random() % 24, ' ');
            for (char& c : text)
                c = alphabet[random() % (sizeof alphabet - 1)];
            Extended value;
            try {
                value = texttonum(text, ',');
            } catch (const ConversionError&) {
                continue;
            }
            ++accepted;
            std::string decimal = text;
            const std::size_t first = decimal.find_first_not_of(' ');
            ASSERT_NE(first, std::string::npos) << '"' << text << '"';
            decimal = decimal.substr(first, decimal.find_last_not_of(' ') - first + 1);
            ASSERT_EQ(decimal.find_first_of(". \t\xff", 0), std::string::npos) << '"' << text << '"';
            ASSERT_EQ(decimal.find('\0'), std::string::npos) << '"' << text << '"';
            std::replace(decimal.begin(), decimal.end(), ',', '.');
            // An exponent without digits is none.
            if (const std::size_t e = decimal.find_first_of("eE");
                e != std::string::npos && decimal.find_first_of("0123456789", e) == std::string::npos)
                decimal.erase(e);
            // A separator alone, signed or not, is zero; the C library wants a digit.
            const std::string_view mantissa =
                std::string_view(decimal).substr(0, decimal.find_first_of("eE"));
            if (mantissa.find_first_of("0123456789") == std::string_view::npos)
                decimal.insert(decimal.find('.'), "0");
            char* end = nullptr;
            const long double reference = std::strtold(decimal.c_str(), &end);
            ASSERT_EQ(end, decimal.c_str() + decimal.size()) << '"' << text << '"';
            EXPECT_EQ(value, reference) << '"' << text << '"';
            EXPECT_EQ(std::signbit(value), std::signbit(reference)) << '"' << text << '"';
            EXPECT_FALSE(isinf(value)) << '"' << text << '"';
        }
        EXPECT_GT(accepted, 1000) << "the alphabet should make numbers often";
    }
#endif
}

TEST(Putentry, KeepsTheFirst21Characters)
{
    struct Row {
        const char* text;
        const char* stored;
    };
    const Row rows[] = {
        {"1234567890123456789012", "123456789012345678901"},
        {"999999999999999999,00", "999999999999999999,00"},
        {"0", "0"},
    };
    for (const Row& row : rows) {
        Entry entry;
        putentry(entry, "12345");
        putentry(entry, row.text);
        EXPECT_EQ(entry.text(), row.stored);
    }
}

// Regression: results of 22 and 23 characters were cut and lost the end of
// their exponent; now their digits give way instead.
TEST_P(BothSeparators, NumtoentryRoundsLongResultsOnceAndKeepsTheExponent)
{
    struct Row {
        const char* value; // read with "."
        const char* text;
    };
    const Row rows[] = {
        {"-1.23456789012346E-100", "-1,2345678901235E-100"},
        {"-9.99999999999999E-100", "-1E-99"},
        {"1.23456789012346E-1000", "1,2345678901235E-1000"},
        {"-1.23456789012346E-4000", "-1,234567890123E-4000"},
        {"-1.234567890123449E-4000", "-1,234567890123E-4000"},
        {"-1.23456789012345E-4000", "-1,234567890123E-4000"}, // once: twice would give ...124
        {"-1.2345678901235E-4000", "-1,234567890124E-4000"},
        {"1.23456789012346E-100", "1,23456789012346E-100"}, // 21 characters fit
        {"-1.23456789012346E100", "-1,23456789012346E100"},
        {"-1.18973149535723176502E4932", "-1,1897314953572E4932"},
        {"0.333333333333333333", "0,333333333333333"},
        {"1E4000", "1E4000"},
        {"0", "0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(numtoentry(texttonum(row.value, '.'), sep()), t(row.text)) << row.value;
}

// Room for 100 times a 64-bit significand; a GCC and Clang extension.
__extension__ typedef unsigned __int128 Wide;

// The engine's constant against integers alone: with the factor m·2^-70, m of
// 64 bits, 100·m lies within 50 of 2^70, so no other extended is nearer 1/100.
TEST(Numbers, PercentFactorIsTheNearestExtendedToOneHundredth)
{
    ASSERT_EQ(signExponentOf(percentFactor()), 0x3FF8);
    const Wide significand = significandOf(percentFactor());
    ASSERT_GE(significand, static_cast<Wide>(1) << 63);
    const Wide hundredfold = 100 * significand;
    const Wide target = static_cast<Wide>(1) << 70;
    const Wide distance = hundredfold > target ? hundredfold - target : target - hundredfold;
    EXPECT_LE(distance, 50u);
    EXPECT_EQ(percentFactor(), texttonum("0.01", '.'));
}

// Random extended values of every kind: the text form's promises hold, and the
// text reads back to a value written the same.
TEST_P(BothSeparators, NumtotextRoundTripsRandomValues)
{
    std::mt19937_64 random(GetParam());
    for (int i = 0; i < 100'000; ++i) {
        unsigned exponent = static_cast<unsigned>(random() % 0x7FFF);
        switch (i % 4) {
        case 0:
            exponent = 0x3FFF - 70 + random() % 140;
            break; // everyday magnitudes
        case 1:
            exponent = random() % 2 ? random() % 70 : 0x7FFE - random() % 70;
            break;
        default:
            break;
        }
        unsigned long long significand = random();
        if (exponent != 0)
            significand |= 1ULL << 63;
        else
            significand &= ~(1ULL << 63);
        if (random() % 2)
            exponent |= 0x8000;
        Extended value = extendedFromBits(static_cast<std::uint16_t>(exponent), significand);
        std::string text = numtotext(value, sep());
        ASSERT_LE(text.size(), 23u) << text;
        ASSERT_EQ(text.find('+'), std::string::npos) << text;
        std::size_t e = text.find('E');
        std::string mantissa = text.substr(0, e);
        if (mantissa.find(sep()) != std::string::npos) {
            ASSERT_NE(mantissa.back(), '0') << text;
        }
        if (e != std::string::npos) {
            std::size_t firstDigit = text[e + 1] == '-' ? e + 2 : e + 1;
            ASSERT_NE(text[firstDigit], '0') << text;
        }
        // Just above the smallest normal the 15-digit text may name a denormal,
        // which is written "0".
        Extended magnitude = signbit(value) ? -value : value;
        if (magnitude >= smallestNormal * x(1.00000000000001L)) {
            ASSERT_EQ(numtotext(texttonum(text, sep()), sep()), text);
        }
    }
}

} // namespace
