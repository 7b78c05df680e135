#include "calc/calculator.h"
#include "calc/errors.h"
#include "calc/numtext.h"
#include "currency/currencytable.h"
#include "keydriver.h"
#include "tests/support/enginedriver.h"
#include "tests/support/invariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace pelkin;
using namespace pelkin::test;
using namespace std::string_view_literals;

namespace {

struct Row {
    const char* keys;
    const char* shows; // the display caption, written for the "," locale
};

class CalculatorTest : public testing::TestWithParam<char> {
protected:
    std::string local(std::string_view text) const { return localized(text, separator); }

    Calculator fresh()
    {
        return Calculator([this] { return separator; });
    }

    // Each row starts from a freshly created calculator.
    void expectShows(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) {
            Calculator c = fresh();
            press(c, row.keys);
            EXPECT_EQ(c.caption(), local(row.shows)) << "keys: " << row.keys;
        }
    }

    // `shows` lists the display after every key, joined by "|".
    void expectTraces(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) {
            Calculator c = fresh();
            EXPECT_EQ(trace(c, row.keys), local(row.shows)) << "keys: " << row.keys;
        }
    }

    char separator = GetParam();
    Calculator calc{[this] { return separator; }};
};

INSTANTIATE_TEST_SUITE_P(Separators, CalculatorTest, testing::Values(',', '.'),
                         [](const auto& row) { return row.param == ',' ? "comma" : "point"; });

void expectResetState(const CalcState& s)
{
    EXPECT_EQ(s.entry.text(), "0");
    EXPECT_TRUE(s.newentry);
    EXPECT_FALSE(s.oppending);
    EXPECT_EQ(s.pendingop, '\0');
    EXPECT_EQ(s.operand1, 0);
    EXPECT_EQ(s.operand2, 0);
}

TEST_P(CalculatorTest, CreationShowsZeroWithEmptyMemory)
{
    EXPECT_EQ(calc.caption(), "0 ");
    expectResetState(stateOf(calc));
    EXPECT_EQ(stateOf(calc).memory, 0);
    EXPECT_FALSE(calc.mrEnabled());
}

TEST_P(CalculatorTest, ClearKeysAndTheErrorReset)
{
    expectShows({
        {"CL", "0 "},
        {"CE", "0 "},
        {"7 CE 5", "5 "}, // CE ends the typed number
        {"5 + CE =", "5 "}, // CE keeps the pending "+", and "=" adds 0
        {"5 + 3 CE =", "5 "},
        {"5 + 3 CL =", "0 "}, // CL drops it
        {"5 + 3 = CL =", "0 "},
        {"5 + 3 = CE =", "3 "}, // a repeated "=" after CE: 0 + 3
        {"1 / CE =", "error "},
        {"1 / CE = 0", "0 "},
        {"1 / CE = ,", "0, "},
        {"1 / CE = +", "error "}, // recorded, but not drawn
        {"1 / CE = + 7 =", "7 "}, // with first operand 0
        {"1 / CE = =", "error "}, // nothing pending
    });

    press(calc, "5 + 3 CL");
    expectResetState(stateOf(calc));
    press(calc, "1 / CE =");
    expectResetState(stateOf(calc));
}

TEST_P(CalculatorTest, NumberEntry)
{
    expectShows({
        {"0", "0 "},
        {"0 7", "7 "},
        {"7 0", "70 "},
        {"0 0 7", "7 "},
        {"1234567890123456789", "123456789012345678 "},
        {"12345678901234567,", "12345678901234567, "},
        {"123456789012345678,", "123456789012345678 "},
        {"1,2,3", "1,23 "},
        {",", "0, "},
        {"1 - CE ,9 =", "0,1 "},
        {"1000000000000000 +/- +/- ,", "1E15, "},
        {"1000000000000000 +/- +/- , BS 0", "1E150 "}, // typing goes on behind an exponent
        {"0, BS 5", "05 "}, // still typing after the backspace
        {"0,5 BS", "0 "}, // the separator goes with the digit
        {"0,5 BS 7", "07 "},
        {"0,5 BS BS 7", "7 "}, // the second backspace is CE
        {"123 BS", "12 "},
        {"12, BS", "12 "},
        {"0,05 BS", "0,0 "},
        {"5 BS", "0 "},
        {"5 + 3 = BS", "8 "},
        {"5 + BS", "5 "},
        {"5 +/- BS", "- "},
        {"5 +/- BS , 5", "-,5 "},
        {"0 +/-", "0 "},
        {"5 + 3 = +/-", "-8 "},
        {"5 + 3 = +/- 2", "2 "}, // a result stays a result
        {"0,50 +/-", "-0,5 "},
        {"0,50 +/- 3", "-0,53 "}, // but typing goes on behind a typed number
        {"12, +/-", "-12 "},
        {"5 +/- 3", "-53 "},
        {"1234567890123456 +/-", "-1,23456789012346E15 "},
        {"1234567890123456 +/- 7", "-1,23456789012346E15 "}, // 20 characters
    });
}

// Regression: after an operator or a result a typed "0" was ignored and the
// separator extended the old value, so "5 * 0,5 =" gave 27,5.
TEST_P(CalculatorTest, ANumberTypedAfterAnOperationStartsFresh)
{
    expectShows({
        {"5 * 0,5 =", "2,5 "},
        {"100 * 0,19 =", "19 "},
        {"0,1 + 0,2 =", "0,3 "},
        {"1 - 0,9 =", "0,1 "},
        {"5 + 0 =", "5 "},
        {"5 + 0", "0 "},
        {"5 + 0 5 =", "10 "}, // the "0" is replaced, never "05"
        {"1 / 0 =", "error "}, // a division by zero, not 1 / 1
        {"5 + ,", "0, "},
        {"5 + , 3 =", "5,3 "},
        {"5 + 3 = 0", "0 "},
        {"5 + 3 = 0 =", "3 "}, // the repeated "=" reads the typed 0
        {"5 + 3 = , 5", "0,5 "},
        {"2 / 4 = ,", "0, "}, // a result's separator is not reused
        {"999999999999999 + 1 = ,", "0, "},
        {"999999999999999 + 1 = , 5 +", "0,5 "},
        {"1 / CE = 0 5", "5 "},
        {"9 SQRT 0 , 2 5", "0,25 "},
        {"PASTE:7 0", "0 "},
        {"7 MS CL MR , 5", "0,5 "},
    });
    press(calc, "5 + 0");
    EXPECT_TRUE(stateOf(calc).newentry);
    press(calc, ",");
    EXPECT_FALSE(stateOf(calc).newentry);
}

// Regression: an operator after a second operand that a key put in place
// threw the waiting operation away, so "9 + 16 SQRT + 1 =" gave 5.
TEST_P(CalculatorTest, AGivenSecondOperandChainsLikeATypedOne)
{
    expectShows({
        {"9 + 16 SQRT + 1 =", "14 "},
        {"200 + 5 % + 1 =", "211 "},
        {"3 MS CL 5 + MR + 1 =", "9 "},
        {"5 + PASTE:3 + 1 =", "9 "},
        {"5 + NOCLIP + 1 =", "6 "}, // no text: "+" replaces "+"
        {"5 + 0 + 1 =", "6 "},
        {"5 + , + 1 =", "6 "},
        {"5 + 3 MS + 1 =", "9 "}, // the memory keys keep the given operand
        {"5 + - 3 =", "2 "}, // operator after operator: the last one wins
        {"5 + CE + 1 =", "1 "}, // and so after CE
        {"5 + 3 CE + 1 =", "1 "},
        {"5 + 3 BS + 1 =", "1 "}, // backspace to nothing is CE
        {"5 + 3 = + 1 =", "9 "},
    });

    // The program's own use: summing amounts in several currencies.
    CurrencyTable table(separator);
    const ConversionFactors toEuro = table.factors(Conversion::toCurrency2);
    press(calc, "100 + 50");
    calc.convert(toEuro.multiplier, toEuro.divisor);
    EXPECT_EQ(calc.caption(), local("25,5645940598109 "));
    press(calc, "+");
    EXPECT_EQ(calc.caption(), local("125,564594059811 "));
    press(calc, "10 =");
    EXPECT_EQ(calc.caption(), local("135,564594059811 "));
}

TEST_P(CalculatorTest, ArithmeticChainsLeftToRightAndRepeatsEquals)
{
    expectTraces({
        {"2 + 3 * 4 =", "2 |2 |3 |5 |4 |20 "},
        {"2 + * 3 =", "2 |2 |2 |3 |6 "}, // the last operator wins
        {"2 + 3 = * 4 =", "2 |2 |3 |5 |5 |4 |20 "},
        {"5 + 3 = = = 2 =", "5 |5 |3 |8 |11 |14 |2 |5 "},
        {"5 + =", "5 |5 |10 "},
        {"5 * =", "5 |5 |25 "},
        {"=", "0 "},
        {"7 CL =", "7 |0 |0 "},
        {"5 - 8 =", "5 |5 |8 |-3 "},
        {"9 + 16 SQRT =", "9 |9 |16 |4 |13 "},
    });
    expectShows({
        {"1 / 3 =", "0,333333333333333 "},
        {"2 / 3 =", "0,666666666666667 "},
        {"10 / 4 =", "2,5 "},
        {"0,1 + CE ,2 =", "0,3 "},
        {"999999999999999 + 1 =", "1E15 "},
        {"123456789 * 987654321 =", "1,21932631112635E17 "},
    });
}

// Regression: a result of 22 or 23 characters used to lose the end of its
// exponent ("-1,23456789012346E-10", 10^90 times too large).
TEST_P(CalculatorTest, LongResultsKeepTheirWholeExponent)
{
    press(calc, "1,23456789012346 +/- / PASTE:1E100 =");
    EXPECT_EQ(stateOf(calc).entry.text(), local("-1,2345678901235E-100"));
    EXPECT_EQ(calc.caption(), local("-1,2345678901235E-100 "));

    expectShows({
        {"PASTE:1E-100 * PASTE:1,23456789012346 = +/-", "-1,2345678901235E-100 "},
        {"2 / 3 = * PASTE:1E-100 = +/-", "-6,6666666666667E-101 "},
        {"PASTE:-1E-100 + PASTE:1E-115 =", "-1E-100 "},
        {"PASTE:-1E-100 * PASTE:1,23456789012346 = =", "-1,5241578753239E-100 "},
        {"PASTE:2E-2001 SQRT", "4,4721359549996E-1001 "},
        {"PASTE:1E-1000 + PASTE:1,23456789012346 %", "1,2345678901235E-1002 "},
        {"PASTE:-1E-100 MS PASTE:-2,3456789E-108 M+ MR", "-1,0000000234568E-100 "},
        {"PASTE:1E-100 * PASTE:1,23456789012346 =", "1,23456789012346E-100 "}, // fits: unchanged
    });
}

TEST_P(CalculatorTest, SquareRoot)
{
    expectShows({
        {"9 SQRT", "3 "},
        {"0 SQRT", "0 "},
        {"2 SQRT", "1,4142135623731 "},
        {"3 SQRT", "1,73205080756888 "},
        {"0,5 +/- SQRT", "error "},
        {"5 +/- BS , SQRT", "0 "}, // "-," is negative zero, which is not below zero
        {"9 SQRT 5", "5 "},
        {"9 + 16 SQRT 1", "1 "},
    });
    press(calc, "9 + 16 SQRT");
    EXPECT_TRUE(stateOf(calc).oppending);
    EXPECT_EQ(stateOf(calc).pendingop, '+');
    EXPECT_EQ(stateOf(calc).operand1, 9);
}

TEST_P(CalculatorTest, PercentOfTheFirstOperand)
{
    expectTraces({
        {"200 + 5 % =", "200 |200 |5 |10 |210 "},
        {"200 - 5 % =", "200 |200 |5 |10 |190 "},
        {"200 * 5 % =", "200 |200 |5 |10 |2000 "},
        {"200 / 5 % =", "200 |200 |5 |10 |20 "},
        {"200 + % =", "200 |200 |400 |600 "},
        {"7 * 3 %", "7 |7 |3 |0,21 "},
        {"%", "0 "},
        {"5 + 3 = % =", "5 |5 |3 |8 |0 |3 "},
        {"5 + 3 % 2 =", "5 |5 |3 |0,15 |2 |7 "},
    });
}

TEST_P(CalculatorTest, ArithmeticFaultsShowErrorAndReset)
{
    expectShows({
        {"1 / CE =", "error "}, // division by zero
        {"1 / 5 +/- BS , =", "error "}, // by negative zero
        {"/ =", "error "}, // 0 / 0
        {"1 / CE ,0 +", "error "}, // the chained "=" fails
        {"1 / CE ,0 + 7 =", "7 "}, // and "+" waits with 0
        {"PASTE:1E4932 + PASTE:1E4932 =", "error "}, // overflow
        {"PASTE:1E4932 +/- - PASTE:1E4932 =", "error "},
        {"PASTE:1E4000 / PASTE:1E-4000 =", "error "},
        {"PASTE:1E4000 * PASTE:1E4000 %", "error "},
        {"5 + 3 +/- BS %", "error "}, // percent converts inside its guard
        {"PASTE:1E-4000 * PASTE:1E-4000 =", "0 "}, // underflow is no fault
        {"PASTE:4E-4932 / 2 =", "0 "}, // nor is a denormal result
    });

    press(calc, "5 MS 8 + 2 / CE =");
    EXPECT_EQ(calc.caption(), "error ");
    expectResetState(stateOf(calc));
    EXPECT_EQ(stateOf(calc).memory, 5);
    EXPECT_TRUE(calc.mrEnabled());
}

TEST_P(CalculatorTest, RepeatedSquaringOverflowsAtTheNinthSquare)
{
    press(calc, "999999999999999999");
    const char* squares[] = {"1E36 ",   "1E72 ",   "1E144 ",  "1E288 ", "1E576 ",
                             "1E1152 ", "1E2304 ", "1E4608 ", "error "};
    for (const char* square : squares) {
        press(calc, "* =");
        EXPECT_EQ(calc.caption(), square);
    }
}

TEST_P(CalculatorTest, RepeatedDivisionUnderflowsToZeroWithoutError)
{
    press(calc, "1 / 999999999999999999");
    int presses = 0;
    do {
        press(calc, "=");
        ASSERT_NE(calc.caption(), "error ") << "after " << presses << " presses";
    } while (calc.caption() != "0 " && ++presses < 300);
    EXPECT_EQ(calc.caption(), "0 ");
    press(calc, "=");
    EXPECT_EQ(calc.caption(), "0 ");
}

// A step without guard lets the conversion error out and keeps what the steps
// before it did; nothing after it runs and the display is not redrawn.
TEST_P(CalculatorTest, UnguardedFailureEscapesAndKeepsTheStateOfTheFailingStep)
{
    struct Escape {
        const char* keys;
        const char* failingKey;
        const char* text; // the text the message quotes
        bool newentry; // the two flags after the failure; all else stays
        bool oppending;
    };
    const Escape rows[] = {
        {"5 +/- BS", "+/-", "-", false, false},
        {"5 +/- BS", "+", "-", true, true}, // no operator recorded
        {"7 + 5 +/- BS", "+", "-", true, true}, // the chained "=" fails first
        {"7 + 5 +/- BS", "=", "-", true, true},
        {"7 + 5 +/- BS", "SQRT", "-", true, true},
        {"7 MS 5 +/- BS", "MS", "-", true, false},
        {"5 +/- BS", "MS", "-", true, false},
        {"5 +/- BS", "DISPLAY", "-", false, false},
        {"5 +/- BS", "ROUND", "-", false, false},
        {"1000000000000000 +/- +/- ,", "+/-", "1E15,", false, false},
        {"1000000000000000 +/- +/- ,", "*", "1E15,", true, true},
        {"5 + 3 = 1000000000000000 +/- +/- ,", "=", "1E15,", true, false},
        {"1000000000000000 +/- +/- ,", "MS", "1E15,", true, false},
        {"1000000000000000 +/- +/- ,", "SQRT", "1E15,", true, false},
        {"1000000000000000 +/- +/- , BS 0000", "+/-", "1E150000", false, false},
    };
    for (const Escape& row : rows) {
        SCOPED_TRACE(std::string(row.keys) + " then " + row.failingKey);
        Calculator c = fresh();
        press(c, row.keys);
        const CalcState before = stateOf(c);
        const std::string caption(c.caption());
        const bool mrEnabled = c.mrEnabled();
        try {
            pressKey(c, row.failingKey);
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), "'" + local(row.text) + "' ist kein gültiger Fließkommawert");
        }
        const CalcState& after = stateOf(c);
        EXPECT_EQ(after.entry.text(), before.entry.text());
        EXPECT_EQ(after.operand1, before.operand1);
        EXPECT_EQ(after.operand2, before.operand2);
        EXPECT_EQ(after.memory, before.memory);
        EXPECT_EQ(after.pendingop, before.pendingop);
        EXPECT_EQ(after.newentry, row.newentry);
        EXPECT_EQ(after.oppending, row.oppending);
        EXPECT_EQ(c.caption(), caption);
        EXPECT_EQ(c.mrEnabled(), mrEnabled);
    }
}

TEST_P(CalculatorTest, RefusedOperatorRecordsNothing)
{
    press(calc, "5 +/- BS");
    EXPECT_THROW(pressKey(calc, "+"), ConversionError);
    EXPECT_EQ(stateOf(calc).pendingop, '\0');
    press(calc, "2 =");
    EXPECT_EQ(calc.caption(), "2 ");
}

TEST_P(CalculatorTest, MrIsEnabledWhileTheMemoryHoldsAStoredValue)
{
    struct Case {
        const char* keys;
        bool enabled;
        Extended memory;
    };
    const Case rows[] = {
        {"", false, 0},
        {"M+", true, 0}, // storing zero counts
        {"5 MS", true, 5},
        {"5 MS MC", false, 0},
        {"5 MS MC 7 M+", true, 7},
        {"5 MS 3 M+", true, 8},
        {"5 MS MR", true, 5},
        {"5 MS CL", true, 5},
        {"5 MS CE", true, 5},
        {"5 MS 1 / CE =", true, 5},
        {"5 +/- BS M+", false, 0}, // a failed M+ stores nothing
        {"5 MS 4 +/- BS M+", true, 5},
        {"PASTE:1E4932 MS M+", true, texttonum("1E4932", '.')}, // an overflowing sum keeps the memory
    };
    for (const Case& row : rows) {
        Calculator c = fresh();
        press(c, row.keys);
        EXPECT_EQ(c.mrEnabled(), row.enabled) << row.keys;
        EXPECT_EQ(stateOf(c).memory, row.memory) << row.keys;
    }
}

TEST_P(CalculatorTest, MemoryKeys)
{
    expectShows({
        {"5 MS 3 M+ MR", "8 "},
        {"5 MS 3 M+ MR 2", "2 "}, // MR gives a value, not a typed number
        {"5 MS", "5 "}, // MS and M+ do not redraw
        {"5 MS 3 M+", "3 "},
        {"5 MS 1 / CE = MR", "5 "},
        {"5 MS 1 2", "12 "},
        {"PASTE:1E4932 MS M+", "error "},
        {"5 +/- BS M+", "error "},
        // MC, MS and M+ zero the second operand that a repeated "=" uses; MR keeps it.
        {"6 / 3 = MS =", "error "},
        {"10 MS 6 / 3 = MR =", "3,33333333333333 "},
        {"5 + 3 = MC =", "8 "},
        {"5 + 3 = M+ =", "8 "},
        {"4 MS 5 + 3 = MR =", "7 "},
    });
}

TEST_P(CalculatorTest, Rounding)
{
    expectShows({
        {"12,345 DISPLAY", "12,35 "},
        {"12,345 DISPLAY DISPLAY", "12,4 "},
        {"12,345 DISPLAY DISPLAY DISPLAY", "12 "},
        {"12,345 DISPLAY DISPLAY DISPLAY DISPLAY", "12 "},
        {"1,50 DISPLAY", "1,5 "},
        {"9,96 DISPLAY", "10,0 "},
        {"0,5 DISPLAY", "1 "},
        {"2,5 DISPLAY", "3 "},
        {"2,5 +/- DISPLAY", "-3 "},
        {"0,4 +/- DISPLAY", "-0 "}, // the sign stays when no digit does
        {"12 ROUND", "12,00 "},
        {"12,345 ROUND", "12,35 "},
        {"0,125 ROUND", "0,13 "},
        {"1,005 ROUND", "1,01 "}, // on the decimal digits, not the binary value
        {"7,005 +/- ROUND", "-7,01 "},
        {"999999999999999999 ROUND", "999999999999999999,00 "},
        {"12,345 DISPLAY 6", "12,356 "}, // a typed number stays open
        {"2 + 3 = ROUND", "5,00 "},
        {"2 + 3 = ROUND 7", "7 "}, // a result stays a result
        {"10 + 2,345 ROUND", "2,35 "},
        {"10 + 2,345 ROUND =", "12,35 "},
        // An entry ending in the separator has no decimal to drop: the click drops
        // the separator, and typing goes on behind it.
        {"12, DISPLAY", "12 "},
        {"12, DISPLAY 5", "125 "},
        {"0, DISPLAY", "0 "},
        {"12, ROUND", "12,00 "},
        // Exponent forms are left alone, even when they are no number.
        {"PASTE:1.5E20 DISPLAY", "1,5E20 "},
        {"PASTE:1.5E20 ROUND", "1,5E20 "},
        {"PASTE:1E-5 DISPLAY", "1E-5 "},
        {"PASTE:1E-5 ROUND", "1E-5 "},
        {"1000000000000000 +/- +/- , DISPLAY", "1E15, "},
        {"1000000000000000 +/- +/- , ROUND", "1E15, "},
    });
}

TEST_P(CalculatorTest, PasteReadsEitherSeparatorAndRefusesTheRest)
{
    struct Paste {
        std::string_view clipboard;
        const char* shows;
    };
    const Paste rows[] = {
        {"1.5", "1,5 "},
        {"1,5", "1,5 "},
        {"1.234", "1,234 "}, // never a thousands separator
        {"1.234,56", "error "},
        {"  42 ", "42 "},
        {"42\n", "42 "}, // a copied cell or line ends so
        {"12,50\r\n", "12,5 "},
        {"42\r", "42 "},
        {"42\n\n\r\n", "42 "},
        {"\n", "error "},
        {"12\n34", "error "}, // a line break inside stays one
        {"42\n ", "error "},
        {"123456789012345678\n", "1,23456789012346E17 "}, // the limits count without it
        {"1234567890123456789\n", "error "},
        {"4\t2", "error "},
        {"007", "7 "},
        {"1e3", "1000 "},
        {"-0,50", "-0,5 "},
        {"12,5 ", "12,5 "}, // what Copy put there
        {"123456789012345678", "1,23456789012346E17 "},
        {"1234567890123456789", "error "},
        {"999999999999999999,00 ", "error "},
        {"error ", "error "},
        {"", "error "},
        {"abc", "error "},
        {"1E4933", "error "},
        {"12\0abc"sv, "12 "}, // the text ends at NUL
        {"7\0"
         "1234567890123456789012"sv,
         "7 "}, // before the length test
    };
    for (const Paste& row : rows) {
        Calculator c = fresh();
        press(c, "5 MS 9 +");
        c.paste(row.clipboard);
        EXPECT_EQ(c.caption(), local(row.shows)) << row.clipboard;
        EXPECT_TRUE(stateOf(c).newentry);
        EXPECT_EQ(stateOf(c).memory, 5);
        if (c.caption() == "error ")
            expectResetState(stateOf(c));
        else
            EXPECT_EQ(stateOf(c).pendingop, '+');
    }

    expectShows({
        {"5 + PASTE:3 =", "8 "},
        {"PASTE:3 4", "4 "},
    });
}

TEST_P(CalculatorTest, PasteWithoutTextChangesNothing)
{
    press(calc, "5 MS 7 + 3");
    const CalcState before = stateOf(calc);
    press(calc, "NOCLIP");
    EXPECT_EQ(calc.caption(), "3 ");
    EXPECT_EQ(stateOf(calc).entry.text(), before.entry.text());
    EXPECT_FALSE(stateOf(calc).newentry);
    EXPECT_TRUE(stateOf(calc).oppending);
    press(calc, "4 =");
    EXPECT_EQ(calc.caption(), "41 ");
}

TEST_P(CalculatorTest, CopyTakesTheDisplayAndPastesBack)
{
    struct Copy {
        const char* keys;
        const char* copied;
        const char* pastedBack;
    };
    const Copy rows[] = {
        {"12,5", "12,5 ", "12,5 "},
        {"0,50", "0,50 ", "0,5 "},
        {"1 / CE =", "error ", "error "},
        {"999999999999999999 ROUND", "999999999999999999,00 ", "error "},
    };
    for (const Copy& row : rows) {
        Calculator c = fresh();
        press(c, row.keys);
        std::string copied(c.copytext());
        EXPECT_EQ(copied, local(row.copied));
        press(c, "CL");
        c.paste(copied);
        EXPECT_EQ(c.caption(), local(row.pastedBack)) << row.keys;
    }
}

// Tests, the fuzz target and the benchmark reach every key by its name, and a
// name must find no other key.
TEST(Keys, EveryKeyHasANameThatFindsItAgain)
{
    for (int i = 0; i < keyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyNamed(keyName(key)), key) << keyName(key);
    }
    for (const std::string_view unknown : {"", "DMEURO", "sqrt", "CL ", " 1"})
        EXPECT_EQ(keyNamed(unknown), std::nullopt) << '"' << unknown << '"';
}

TEST_P(CalculatorTest, KeyboardMap)
{
    struct Typed {
        std::string_view keys; // characters as typed
        const char* shows;
    };
    // clang-format off
    const Typed rows[] = {
        {"1,5", "1,5 "},
        {"1.5", "15 "}, // the other separator is ignored
        {"12+3=", "15 "},
        {"12+3\r", "15 "},
        {"2*3-1/5=", "1 "},
        {"7+5\x1b", "0 "},
        {"9@", "3 "},
        {"200+5%", "10 "},
        {"123\b", "12 "},
        {"5+3=\b", "8 "},
        {"1E5", "15 "}, // no exponents by keyboard
        {"1e5", "15 "},
        {"a1 b2#\x7f\t", "12 "},
    };
    // clang-format on
    for (const Typed& row : rows) {
        Calculator c = fresh();
        typeKeys(c, local(row.keys));
        EXPECT_EQ(c.caption(), local(row.shows)) << local(row.keys);
    }
}

// Ctrl with a letter types a control character, and the window's shortcuts
// sit on such keys: the keyboard map acts on Backspace, Enter and Esc only, so
// a shortcut never also types a key.
TEST_P(CalculatorTest, ControlCharactersOtherThanBackspaceEnterAndEscTypeNothing)
{
    for (char c = 1; c < ' '; ++c) {
        if (c == '\b' || c == '\r' || c == '\x1b')
            continue;
        Calculator typed = fresh();
        press(typed, "4 + 2");
        typeKeys(typed, std::string_view(&c, 1));
        EXPECT_EQ(typed.caption(), "2 ") << "character " << int(c);
        press(typed, "=");
        EXPECT_EQ(typed.caption(), "6 ") << "character " << int(c);
    }
}

TEST_P(CalculatorTest, EscapeKeepsTheMemoryAndCEKeepsTheOperation)
{
    press(calc, "4 MS");
    typeKeys(calc, "7+5");
    press(calc, "CE");
    EXPECT_EQ(calc.caption(), "0 ");
    typeKeys(calc, "3\r");
    EXPECT_EQ(calc.caption(), "10 ");

    typeKeys(calc, "\x1b");
    expectResetState(stateOf(calc));
    EXPECT_EQ(stateOf(calc).memory, 4);
    EXPECT_TRUE(calc.mrEnabled());
}

TEST_P(CalculatorTest, SeparatorIsReadAtEachUse)
{
    press(calc, "1 / 3");
    separator = separator == ',' ? '.' : ',';
    press(calc, "=");
    EXPECT_EQ(calc.caption(), std::string("0") + separator + "333333333333333 ");
}

// Random keys, pastes and conversions: after every step the state keeps its
// invariants, and only a conversion error escapes, leaving all but the two flags.
enum class Locale { comma, point, changing };

class RandomKeys : public testing::TestWithParam<Locale> {};

INSTANTIATE_TEST_SUITE_P(Locales, RandomKeys, testing::Values(Locale::comma, Locale::point, Locale::changing),
                         [](const auto& row) {
                             switch (row.param) {
                             case Locale::comma:
                                 return "comma";
                             case Locale::point:
                                 return "point";
                             default:
                                 return "changing";
                             }
                         });

// A number, or what editing can leave behind: a lone "-", or anything typed behind
// an exponent form (a separator, or digits that push the exponent out of range).
bool isNumberOrEditingLeftover(std::string_view entry, char separator)
{
    if (entry == "-" || entry.find_first_of("Ee") != std::string_view::npos)
        return true;
    try {
        texttonum(entry, separator);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

// The random test's source of events: texts from the characters numbers are made of.
class RandomEvents {
public:
    explicit RandomEvents(unsigned seed)
        : random_(seed)
    {
    }
    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
    std::string text(std::size_t most)
    {
        constexpr std::string_view alphabet = "0123456789,.eE+- \n\0"sv;
        // Mostly short, now and then up to the most.
        const std::size_t longest = random_() % 4 == 0 ? most : std::min<std::size_t>(most, 8);
        std::string text(random_() % (longest + 1), ' ');
        for (char& c : text)
            c = alphabet[random_() % alphabet.size()];
        return text;
    }

private:
    std::mt19937_64 random_;
};

TEST_P(RandomKeys, KeepTheInvariants)
{
    const Locale locale = GetParam();
    EngineDriver driver(locale == Locale::point ? '.' : ',', locale == Locale::changing);
    RandomEvents events(static_cast<unsigned>(locale) + 1);
    const Calculator& calc = driver.calc();
    const CurrencyTable& table = driver.table();

    for (int step = 0; step < 100'000; ++step) {
        const CalcState before = stateOf(calc);
        const std::string caption(calc.caption());
        const bool mrEnabled = calc.mrEnabled();
        try {
            driver.step(events);
        } catch (const ConversionError& e) {
            const EngineDriver::Event& event = driver.lastEvent();
            SCOPED_TRACE("escaped at step " + std::to_string(step) + ", " + event.name);
            EXPECT_EQ(e.what(), conversionMessage(event.quote));
            if (const auto& selection = event.selection) {
                EXPECT_EQ(table.cur(selection->slot), table.symbol(selection->row));
                EXPECT_EQ(rateOf(table, selection->slot), selection->previousRate);
            }
            const CalcState& after = stateOf(calc);
            EXPECT_EQ(after.entry.text(), before.entry.text());
            EXPECT_EQ(after.operand1, before.operand1);
            EXPECT_EQ(after.operand2, before.operand2);
            EXPECT_EQ(after.memory, before.memory);
            EXPECT_EQ(after.pendingop, before.pendingop);
            EXPECT_EQ(calc.caption(), caption);
            EXPECT_EQ(calc.mrEnabled(), mrEnabled);
            EXPECT_TRUE(after.newentry || !before.newentry);
            EXPECT_TRUE(after.oppending || !before.oppending);
        }

        ASSERT_EQ(brokenInvariant(calc), "") << "step " << step << ", " << driver.lastEvent().name;
        if (locale != Locale::changing) {
            const std::string_view entry = stateOf(calc).entry.text();
            ASSERT_TRUE(isNumberOrEditingLeftover(entry, driver.separator()))
                << "step " << step << ", " << driver.lastEvent().name << ": " << entry;
        }
    }
}

} // namespace
