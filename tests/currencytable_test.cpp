/*
 * Checks the currency table on its own and together with the calculator, without a window. A test
 * selects a row for each of the two slots, takes the factors for one direction from the table and
 * hands them to the calculator, whose caption shows the result. The parameterised tests run once
 * with a comma and once with a point as decimal separator; expected texts are written with a comma
 * and localised before comparing. Symbols, captions, descriptions, failed selections and the
 * judging of a new currency's input are covered as well.
 */
#include "currency/currencytable.h"

#include "calc/calculator.h"
#include "calc/errors.h"
#include "calc/numtext.h"
#include "keydriver.h"
#include "tests/support/currencyrate.h"
#include "tests/support/nativeextended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

using namespace pelkin;
using namespace pelkin::test;

namespace {

// The calculator knows nothing of currencies: it gets a multiplier and a divisor, so 100 DEM to
// EUR comes out as 100 * 1 / 1,95583.
void convert(Calculator& calculator, ConversionFactors factors)
{
    calculator.convert(factors.multiplier, factors.divisor);
}

// Holds one calculator and one table that start with the same separator. Tests may change the
// separator member later: the calculator asks for it through its lambda each time, while the table
// keeps the rate texts it was built with.
class CurrencyTest : public testing::TestWithParam<char> {
protected:
    // CHF stands for a currency added by the user. It follows the built-in rows, so tests that
    // walk the whole table cover an added row too.
    CurrencyTest() { table.append("CHF", local("2,5")); }

    std::string local(std::string_view text) const { return localized(text, separator); }
    char otherSeparator() const { return separator == ',' ? '.' : ','; }

    // Finds the first row with this symbol, so of several rows with one symbol the later ones
    // can't be reached this way. A miss records a failure and yields row 0, which lets the test
    // run on with a valid index.
    std::size_t row(std::string_view symbol) const
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table.symbol(i) == symbol)
                return i;
        ADD_FAILURE() << "no row " << symbol;
        return 0;
    }

    // What the menu click does.
    void select(CurrencyTable::Slot slot, std::string_view symbol)
    {
        table.select(slot, row(symbol), separator);
    }

    // Must stay declared before the table, which is built from it: members are initialised in
    // order of declaration.
    char separator = GetParam();
    Calculator calc{[this] { return separator; }};
    CurrencyTable table{separator};
};

// Gives the two runs readable names, since gtest allows no punctuation such as a comma or point in
// a test name.
INSTANTIATE_TEST_SUITE_P(Separators, CurrencyTest, testing::Values(',', '.'),
                         [](const auto& row) { return row.param == ',' ? "comma" : "point"; });

// Each built-in row holds its official figure, stores it as numtotext writes it
// and converts with its nearest extended value. The expected texts come from
// exact rational arithmetic, not from this code:
// the official decimal rounded to the nearest 64-bit significand (half even),
// the product or quotient rounded the same way, then 18 significant digits to
// nearest and 15 half away from zero, as numtotext writes them
// (tests/currency_expected.py prints these rows).
TEST_P(CurrencyTest, EveryBuiltinRowHoldsTheOfficialFigureAndConvertsToTheLastDigit)
{
    struct Row {
        const char* symbol;
        // Compared as text, trailing zeros included: GRD must be held as 340.750, although its
        // rate text is 340,75.
        const char* official;
        const char* rateText;
        const char* hundredUnitsInEuros;
        const char* hundredEurosInUnits;
    };
    const Row rows[] = {
        {"ATS", "13.7603", "13,7603", "7,26728341678597", "1376,03"},
        {"BEF", "40.3399", "40,3399", "2,47893524773239", "4033,99"},
        {"DEM", "1.95583", "1,95583", "51,1291881196218", "195,583"},
        {"ESP", "166.386", "166,386", "0,601012104383782", "16638,6"},
        {"EUR", "1", "1", "100", "100"},
        {"FIM", "5.94573", "5,94573", "16,8187926461511", "594,573"},
        {"FRF", "6.55957", "6,55957", "15,244901723741", "655,957"},
        {"IEP", "0.787564", "0,787564", "126,973807842918", "78,7564"},
        {"ITL", "1936.27", "1936,27", "0,0516456899089486", "193627"},
        {"LUF", "40.3399", "40,3399", "2,47893524773239", "4033,99"},
        {"NLG", "2.20371", "2,20371", "45,3780216090139", "220,371"},
        {"PTE", "200.482", "200,482", "0,498797897068066", "20048,2"},
        {"BGN", "1.95583", "1,95583", "51,1291881196218", "195,583"},
        {"CYP", "0.585274", "0,585274", "170,860144137618", "58,5274"},
        {"EEK", "15.6466", "15,6466", "6,39116485370624", "1564,66"},
        {"GRD", "340.750", "340,75", "0,293470286133529", "34075"},
        {"HRK", "7.53450", "7,5345", "13,2722808414626", "753,45"},
        {"LTL", "3.45280", "3,4528", "28,9620018535681", "345,28"},
        {"LVL", "0.702804", "0,702804", "142,287181063284", "70,2804"},
        {"MTL", "0.429300", "0,4293", "232,937339855579", "42,93"},
        {"SIT", "239.640", "239,64", "0,417292605575029", "23964"},
        {"SKK", "30.1260", "30,126", "3,31939188740623", "3012,6"},
    };
    ASSERT_EQ(std::size(builtinCurrencies), std::size(rows));
    // One more than the built-in rows, for the CHF the fixture adds. Both sizes are asserted
    // because the loop uses one index for all three lists.
    ASSERT_EQ(table.size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.symbol);
        EXPECT_EQ(table.symbol(i), r.symbol);
        EXPECT_STREQ(builtinCurrencies[i].ratePerEuro, r.official);
        EXPECT_EQ(table.rateText(i), local(r.rateText));
        // The two spellings differ in separator and trailing zeros but must read as the identical
        // extended value, or the last digits of a conversion could drift.
        EXPECT_EQ(texttonum(table.rateText(i), separator), texttonum(r.official, '.'));

        select(CurrencyTable::currency1, r.symbol);
        // With EUR at rate 1 on the other side, one direction is a plain division and the other a
        // plain multiplication: for ATS 100 / 13,7603 = 7,267... and 100 * 13,7603 = 1376,03.
        select(CurrencyTable::currency2, "EUR");
        calc.paste("100");
        convert(calc, table.factors(Conversion::toCurrency2));
        EXPECT_EQ(calc.caption(), local(r.hundredUnitsInEuros) + ' ');
        // Pasted afresh, since the first conversion left its result as the entry.
        calc.paste("100");
        convert(calc, table.factors(Conversion::toCurrency1));
        EXPECT_EQ(calc.caption(), local(r.hundredEurosInUnits) + ' ');
    }
}

TEST_P(CurrencyTest, DescriptionsNameTheCurrencyItsRateAndItsDate)
{
    struct Row {
        const char* symbol;
        const char* name;
        const char* rate;
        // Empty for the euro and for added currencies, which have no fixing date; the comma
        // belongs to the text so that nothing is left over without one.
        const char* fixed;
    };
    const Row rows[] = {
        {"BGN", "Bulgarian lev", "1,95583", ", fixed 1 January 2026"},
        {"DEM", "Deutsche Mark", "1,95583", ", fixed 1 January 1999"},
        {"EUR", "Euro", "1", ""},
        {"ITL", "Italian lira", "1936,27", ", fixed 1 January 1999"},
        {"MTL", "Maltese lira", "0,4293", ", fixed 1 January 2008"},
        {"GRD", "Greek drachma", "340,75", ", fixed 1 January 2001"},
        {"CHF", "Added by the user", "2,5", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(table.description(row(r.symbol), separator),
                  std::string(r.name) + " \u2014 " + local(r.rate) + " per euro" + r.fixed)
            << r.symbol;
}

TEST_P(CurrencyTest, AddedRateIsDescribedAsTheCalculatorShowsIt)
{
    struct Row {
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {
        {"1E2", "100"},
        {",50", "0,5"},
        {"0007", "7"},
        {"Error", "Error"}, // not a number: shown as it stands rather than thrown
    };
    for (const Row& r : rows) {
        // Each pass adds another XAU row, so the description is taken from the last index; a
        // search by symbol would keep finding the first.
        table.append("XAU", local(r.typed));
        EXPECT_EQ(table.description(table.size() - 1, separator),
                  "Added by the user \u2014 " + local(r.shown) + " per euro")
            << r.typed;
    }
    // After a change of separator the typed text no longer reads.
    EXPECT_EQ(table.description(row("CHF"), otherSeparator()),
              "Added by the user \u2014 " + local("2,5") + " per euro");
}

TEST(CurrencyGroups, AboutBoxListsTheEuroThenEachYearOnce)
{
    // The years between 1999 and 2026 appear without a day, and the symbols within a year are in
    // alphabetical order.
    EXPECT_EQ(builtinCurrencyList(),
              "Built in: EUR; ATS, BEF, DEM, ESP, FIM, FRF, IEP, ITL, LUF, NLG, PTE (1 January 1999); "
              "GRD (2001); SIT (2007); CYP, MTL (2008); SKK (2009); EEK (2011); LVL (2014); "
              "LTL (2015); HRK (2023); BGN (1 January 2026).");
}

TEST_P(CurrencyTest, StartsWithDemAndEur)
{
    EXPECT_EQ(table.cur(CurrencyTable::currency1), "DEM");
    EXPECT_EQ(table.cur(CurrencyTable::currency2), "EUR");
    // The expected rate is read with a point whatever the parameter is, so it doesn't depend on
    // the table's localised text.
    EXPECT_EQ(rateOf(table, CurrencyTable::currency1), texttonum("1.95583", '.'));
    EXPECT_EQ(rateOf(table, CurrencyTable::currency2), 1);
    EXPECT_EQ(table.caption(Conversion::toCurrency2), "DEM => EUR");
    EXPECT_EQ(table.caption(Conversion::toCurrency1), "EUR => DEM");
}

TEST_P(CurrencyTest, SelectionSetsSymbolCaptionsAndRate)
{
    struct Choice {
        const char* cur1;
        const char* cur2;
        const char* dmeuro;
        const char* eurodm;
    };
    // The rows run in order on one table, each replacing the selection of the one before. The last
    // returns to the starting pair, and the check after the loop confirms that DEM's rate came
    // back too.
    const Choice rows[] = {
        {"ITL", "DEM", "ITL => DEM", "DEM => ITL"},
        {"EUR", "EUR", "EUR => EUR", "EUR => EUR"},
        {"CHF", "PTE", "CHF => PTE", "PTE => CHF"},
        {"DEM", "EUR", "DEM => EUR", "EUR => DEM"}, // the checked items again
    };
    for (const Choice& choice : rows) {
        select(CurrencyTable::currency1, choice.cur1);
        select(CurrencyTable::currency2, choice.cur2);
        EXPECT_EQ(table.caption(Conversion::toCurrency2), choice.dmeuro);
        EXPECT_EQ(table.caption(Conversion::toCurrency1), choice.eurodm);
        EXPECT_EQ(rateOf(table, CurrencyTable::currency1),
                  texttonum(table.rateText(row(choice.cur1)), separator));
        EXPECT_EQ(rateOf(table, CurrencyTable::currency2),
                  texttonum(table.rateText(row(choice.cur2)), separator));
    }
    EXPECT_EQ(rateOf(table, CurrencyTable::currency1), texttonum("1.95583", '.'));
}

TEST_P(CurrencyTest, SymbolIsTheFirstThreeCharactersOfTheRow)
{
    // Rates without a separator read the same in both runs.
    table.append("ABCD", "2");
    table.append("AB", "3");
    // Picked by position: ABCD is the last row but one, AB the last. The longer symbol is cut to
    // ABC in the captions, the shorter one is not padded.
    table.select(CurrencyTable::currency1, table.size() - 2, separator);
    table.select(CurrencyTable::currency2, table.size() - 1, separator);
    EXPECT_EQ(table.caption(Conversion::toCurrency2), "ABC => AB");
    EXPECT_EQ(table.caption(Conversion::toCurrency1), "AB => ABC");
}

TEST_P(CurrencyTest, SelectionLeavesTheCalculatorAlone)
{
    // The selection falls between typing 3 and pressing =, so a result of 10 shows that the
    // pending 7 + survived, and memory still holds the 5.
    press(calc, "5 MS 7 + 3");
    select(CurrencyTable::currency1, "ITL");
    EXPECT_EQ(calc.caption(), "3 ");
    press(calc, "=");
    EXPECT_EQ(calc.caption(), "10 ");
    EXPECT_EQ(stateOf(calc).memory, 5);
}

// After a change of the locale's separator the stored rate texts no longer read:
// the symbol and the captions have already changed, the rate has not.
TEST_P(CurrencyTest, RateTextWithTheOtherSeparatorFailsAfterTheSymbol)
{
    // DEM's rate from the start; each failed selection below must leave exactly this value in
    // place.
    const Extended rate1 = rateOf(table, CurrencyTable::currency1);
    // Changes only what is passed to later selections. The table's texts still carry the separator
    // it was built with.
    separator = otherSeparator();
    for (std::size_t r = 0; r < table.size(); ++r) {
        const std::string& text = table.rateText(r);
        SCOPED_TRACE(table.symbol(r));
        // EUR's text has no separator and so reads either way. That success replaces the rate by
        // 1, so DEM is selected again with the original separator to restore rate1 for the rows
        // that follow.
        if (text == "1") {
            EXPECT_NO_THROW(table.select(CurrencyTable::currency1, r, separator));
            EXPECT_EQ(rateOf(table, CurrencyTable::currency1), 1);
            table.select(CurrencyTable::currency1, builtinRow("DEM"), GetParam());
            continue;
        }
        try {
            table.select(CurrencyTable::currency1, r, separator);
            // Reached only if the selection did not throw; without it a missing error would go
            // unnoticed here.
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), conversionMessage(text));
        }
        // The symbol moves on to the failed row while the rate stays DEM's, so the two no longer
        // belong together until a later selection succeeds.
        EXPECT_EQ(table.cur(CurrencyTable::currency1), table.symbol(r));
        EXPECT_EQ(table.caption(Conversion::toCurrency2), table.symbol(r) + " => EUR");
        EXPECT_EQ(rateOf(table, CurrencyTable::currency1), rate1);
    }
}

TEST_P(CurrencyTest, ConversionToTheLastDigit)
{
    // Short names for the two directions: dmeuro goes from currency 1 to currency 2, eurodm back.
    constexpr Conversion dmeuro = Conversion::toCurrency2;
    constexpr Conversion eurodm = Conversion::toCurrency1;
    struct Row {
        const char* cur1;
        const char* cur2;
        const char* keys;
        Conversion direction;
        const char* shows;
    };
    // Expected values follow entry * target rate / source rate: 10 CHF / 2,5 = 4 EUR, and 10 EUR *
    // 2,5 = 25 CHF. Equal rates must give the entry back, with 1,50 shown as 1,5. In the overflow
    // row 1E4932 itself still fits the extended range, but 1,95583 times it does not.
    const Row rows[] = {
        {"DEM", "EUR", "100", dmeuro, "51,1291881196218 "},
        {"DEM", "EUR", "100", eurodm, "195,583 "},
        {"ITL", "DEM", "1000", dmeuro, "1,01010189694619 "},
        {"DEM", "ITL", "1000", eurodm, "1,01010189694619 "},
        {"DEM", "DEM", "1,50", dmeuro, "1,5 "},
        {"IEP", "IEP", "1,50", eurodm, "1,5 "},
        {"BEF", "LUF", "123456789012345", dmeuro, "123456789012345 "},
        {"LUF", "BEF", "0,000123456789012", eurodm, "0,000123456789012 "},
        {"CHF", "EUR", "10", dmeuro, "4 "},
        {"EUR", "CHF", "10", dmeuro, "25 "},
        {"DEM", "EUR", "5 +/- BS", dmeuro, "error "},
        {"DEM", "EUR", "PASTE:1E4932", eurodm, "error "}, // overflow
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.cur1 + " => " + c.cur2);
        // A new calculator for each row, so an error or a leftover entry can't reach the next one.
        // The table is shared, which is fine because both slots are selected anew.
        Calculator calculator([this] { return separator; });
        select(CurrencyTable::currency1, c.cur1);
        select(CurrencyTable::currency2, c.cur2);
        press(calculator, c.keys);
        convert(calculator, table.factors(c.direction));
        EXPECT_EQ(calculator.caption(), local(c.shows));
        // Holds after an error as well: whatever the caption shows, the next digit begins a new
        // number.
        EXPECT_TRUE(stateOf(calculator).newentry);
    }
}

TEST_P(CurrencyTest, ConversionKeepsThePendingOperationAndTheMemory)
{
    // Only the second operand, 100, is converted, to 51,129...; the waiting 5 + is then applied to
    // that result, giving 56,129....
    press(calc, "4 MS 5 + 100");
    convert(calc, table.factors(Conversion::toCurrency2));
    press(calc, "=");
    EXPECT_EQ(calc.caption(), local("56,1291881196218 "));
    EXPECT_EQ(stateOf(calc).memory, 4);

    press(calc, "100");
    convert(calc, table.factors(Conversion::toCurrency1));
    press(calc, "7");
    EXPECT_EQ(calc.caption(), "7 "); // the next digit starts a new number
}

TEST_P(CurrencyTest, FailedConversionResetsTheCalculatorButNotTheSelection)
{
    select(CurrencyTable::currency1, "ITL");
    // Removing the 5 from -5 leaves an entry that can't be converted, while 7 + is pending and 4
    // is in memory. The failure clears the entry and the pending operation but keeps the memory.
    press(calc, "4 MS 7 + 5 +/- BS");
    convert(calc, table.factors(Conversion::toCurrency2));
    EXPECT_EQ(calc.caption(), "error ");
    EXPECT_EQ(stateOf(calc).entry.text(), "0");
    EXPECT_EQ(stateOf(calc).pendingop, '\0');
    EXPECT_EQ(stateOf(calc).memory, 4);
    EXPECT_EQ(table.cur(CurrencyTable::currency1), "ITL");
    EXPECT_EQ(rateOf(table, CurrencyTable::currency1), texttonum("1936.27", '.'));
}

// With one rate on both sides a value of up to 15 significant digits comes back
// as numtotext writes it, for every row.
TEST_P(CurrencyTest, SameRateBothWaysGivesTheValueBack)
{
    // The fixed seed gives the same sequence in each run, so a failing value can be reproduced.
    std::mt19937_64 random(11);
    for (std::size_t r = 0; r < table.size(); ++r) {
        // The same symbol in both slots makes multiplier and divisor equal, so the value is
        // multiplied and divided by one rate.
        select(CurrencyTable::currency1, table.symbol(r));
        select(CurrencyTable::currency2, table.symbol(r));
        for (int i = 0; i < 500; ++i) {
            // Short and long digit strings, plain and in exponent form.
            long double mantissa = static_cast<long double>(random() % 1'000'000'000'000'000);
            // A mantissa below 1E15 is scaled by a power of two from -90 to 29 and divided by a
            // power of ten from 0 to 14, which spreads the values over many magnitudes.
            long double value =
                std::ldexp(mantissa, static_cast<int>(random() % 120) - 90) / std::pow(10.0L, random() % 15);
            std::string text = numtotext(extendedFromNative(value), separator);
            if (text.size() > 18)
                continue;
            // The text, not the value, is pasted and expected back: numtotext has already rounded
            // it to 15 digits, so the rounding is not counted as a conversion error.
            calc.paste(text);
            // Alternates the direction, so both ways of forming the factors are tried for each
            // row.
            convert(calc, table.factors(i % 2 ? Conversion::toCurrency2 : Conversion::toCurrency1));
            ASSERT_EQ(calc.caption(), text + ' ') << table.symbol(r);
        }
    }
}

// The rate must read as a number above zero in the current separator, and the symbol must hold
// something besides blanks and the prompt's mark. With both wrong, the verdict is badRate.
TEST_P(CurrencyTest, NewCurrencyVerdicts)
{
    struct Input {
        // The limits lie in the extended format: 1E-4940 is below the smallest normal number but
        // still held as a denormal, while 1E-5000 is too small even for that and counts as no
        // rate.
        const char* rate;
        // Passed as typed, not localised. A trailing blank, as in "AB ", is accepted.
        const char* symbol;
        NewCurrencyVerdict verdict;
    };
    using enum NewCurrencyVerdict;
    // clang-format off
    const Input rows[] = {
        {"", "CHF", badRate},
        {"0", "CHF", badRate},
        {",", "CHF", badRate},
        {"0,000", "CHF", badRate},
        {"Error", "CHF", badRate},
        {"-5", "CHF", badRate},
        {"1.5", "CHF", badRate}, // the other separator
        {"1E-5000", "CHF", badRate},
        {"0", "   ", badRate}, // the rate is judged first
        {"2,5", "CHF", added},
        {"1E2", "XYZ", added},
        {",5", "CHF", added},
        {"2,5", "AB ", added},
        {"1E-4940", "CHF", added}, // a denormal is still above zero
        {"2,5", "   ", noSymbol},
        {"2,5", "?  ", noSymbol}, // the prompt's own "?" is no symbol
        {"2,5", "", noSymbol},
    };
    // clang-format on
    for (const Input& row : rows)
        EXPECT_EQ(checkNewCurrency(local(row.rate), row.symbol, separator), row.verdict)
            << row.rate << " / \"" << row.symbol << "\"";
}

} // namespace
