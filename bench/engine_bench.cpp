/*
 * Times number formatting, number parsing, arithmetic and a replayed calculator session with
 * Google Benchmark. Input tables are converted to the number type under test before a timing loop
 * starts, and the loop then steps round them, so a reported time is an average over the mix of
 * inputs. Small wrappers give the engine's and the software number routines common names, which
 * lets one template measure either type. The number-text benchmarks are registered by a static
 * initialiser, the arithmetic and the replay by the BENCHMARK macro.
 */
#include "calc/calculator.h"
#include "calc/numtext.h"
#include "calc/softnumtext.h"
#include "currency/currencytable.h"
#include "tests/support/calculatorinside.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pelkin;

// Inputs are written as the platform's long double and rounded once to the
// format; each benchmark runs on the engine's type and on the software one.
template <class T> T toValue(long double x);
// Has no caller where the engine's type is the software one, hence the attribute.
template <> [[maybe_unused]] long double toValue<long double>(long double x)
{
    return x;
}
template <> SoftExtended toValue<SoftExtended>(long double x)
{
    return SoftExtended::fromNative(x);
}

// Called ahead of the timing loops, so the cost of converting from long double stays out of the
// results.
template <class T> std::vector<T> toValues(const std::vector<long double>& values)
{
    std::vector<T> out;
    for (long double x : values)
        out.push_back(toValue<T>(x));
    return out;
}

// The argument's type picks the overload, so numtotextGeneral needs no knowledge of which library
// it measures.
std::string writeGeneral(Extended x, char separator)
{
    return numtotext(x, separator);
}
#if PELKIN_HARD_EXTENDED
// Compiled only where Extended and SoftExtended are different types; if they were the same, this
// would define the function above a second time.
std::string writeGeneral(SoftExtended x, char separator)
{
    return soft::numtotext(x, separator);
}
std::string writeFixed(SoftExtended x, int decimals, char separator)
{
    return soft::numtofixed(x, decimals, separator);
}
#endif
std::string writeFixed(Extended x, int decimals, char separator)
{
    return numtofixed(x, decimals, separator);
}
// Both readers take the same arguments and differ only in what they return, which overloading
// cannot tell apart, so the caller names the type as read<T>.
template <class T> T read(const std::string& text, char separator);
template <> Extended read<Extended>(const std::string& text, char separator)
{
    return texttonum(text, separator);
}
#if PELKIN_HARD_EXTENDED
template <> SoftExtended read<SoftExtended>(const std::string& text, char separator)
{
    return soft::texttonum(text, separator);
}
#endif

// What the engine meets in use: everyday results, long fractions, both exponent
// forms up to a few hundred, denormals, both signs.
const std::vector<long double> everydayValues = {
    0.0L,
    -0.0L,
    15.0L,
    -2.5L,
    1.0L / 3,
    2.0L / 3,
    std::sqrt(2.0L),
    0.1L + 0.2L,
    0.0001L,
    1e-5L,
    -2.5e-7L,
    999999999999999.0L,
    1e15L,
    1234567890123456.0L,
    1.5e300L,
    100.0L / 1.95583L,
    1.95583L,
    1936.27L,
    12.345L,
    -7.005L,
    0x1p-16384L,
    -123456.789L,
    9999999999999995.0L,
    -1.23456789012346e-100L,
    0.125L,
    123456789.0L * 987654321.0L,
    999999999999999999.0L,
    1000.0L * 1.95583L / 1936.27L,
    42.0L,
};
// Exponents in the thousands: the exact decimal expansion gets long.
const std::vector<long double> rangeEndValues = {
    1e4608L, 0x1.fffffffffffffffep16383L, 0x1p-16382L, -1.23456789012346e-4000L, 1e1152L, 1e-1000L,
};

// Values that the rounding keys see, with the counts of decimals they ask for.
struct Fixed {
    long double value;
    // Passed on unconverted, while the value beside it is first turned into the type under test.
    int decimals;
};
const std::vector<Fixed> fixedValues = {
    {1234.567L, 2}, {1.25L, 1},     {1.005L, 2},
    {2.675L, 2},    {-0.005L, 2},   {-0.0001L, 2},
    {7.0L, 0},      {12.345L, 1},   {9.96L, 1},
    {0.5L, 0},      {-2.5L, 0},     {0.125L, 2},
    {1e18L, 2},     {1.5e20L, 0},   {999999999999999999.0L, 2},
    {0.0L, 2},      {1.0L / 3, 16}, {100.0L / 1.95583L, 13},
};

const std::vector<std::string> everydayTexts = {
    "12",
    "0,333333333333333",
    "1,21932631112635E17",
    "-2,5E-7",
    "999999999999999999,00",
    " 12 ",
    "1,5E300",
    "0,0001",
    "51,1291881196218",
    "-1,23456789012346E-10",
    "1,4142135623731",
    "007",
    ",5",
    "-1,23456789012346E-100",
    "123456789012345678",
    "13,7603",
};
// Both ends of the 80-bit format: 1,18973149535723E4932 lies just below its largest value, and
// 1E-4950 is under the smallest normal number, about 3,4E-4932, so it can only be held as a
// denormal.
const std::vector<std::string> rangeEndTexts = {
    "1E4932", "1E-4950", "1,18973149535723E4932", "-1,23456789012346E-4000", "1E1152",
};

template <class T> void numtotextGeneral(benchmark::State& state, const std::vector<long double>& natives)
{
    const std::vector<T> values = toValues<T>(natives);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeGeneral(values[i], ','));
        // Wraps by comparison, which keeps a division out of the timed loop: with 29 values, index
        // 28 is followed by 0. The list must not be empty, since values[0] is read before any
        // check.
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}

template <class T> void numtofixedDecimals(benchmark::State& state)
{
    std::vector<T> values;
    for (const Fixed& f : fixedValues)
        values.push_back(toValue<T>(f.value));
    std::size_t i = 0;
    for (auto _ : state) {
        // One index serves both lists, so values must keep the order of fixedValues; otherwise a
        // number would be written with another entry's count of decimals.
        benchmark::DoNotOptimize(writeFixed(values[i], fixedValues[i].decimals, ','));
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}

template <class T> void texttonumParse(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The fractions in both text tables are written with a comma, which has to match the
        // separator given here.
        benchmark::DoNotOptimize(read<T>(texts[i], ','));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}

// "engine" is the engine's own type (the hardware's on x86-64), "software" the
// MPFR one; where the engine is the software one there is only "engine".
template <class T> void registerNumberTexts(const std::string& path)
{
    benchmark::RegisterBenchmark(("numtotextGeneral/" + path + "_everyday").c_str(), numtotextGeneral<T>,
                                 everydayValues);
    benchmark::RegisterBenchmark(("numtotextGeneral/" + path + "_rangeEnds").c_str(), numtotextGeneral<T>,
                                 rangeEndValues);
    benchmark::RegisterBenchmark(("numtofixedDecimals/" + path).c_str(), numtofixedDecimals<T>);
    benchmark::RegisterBenchmark(("texttonumParse/" + path + "_everyday").c_str(), texttonumParse<T>,
                                 everydayTexts);
    benchmark::RegisterBenchmark(("texttonumParse/" + path + "_rangeEnds").c_str(), texttonumParse<T>,
                                 rangeEndTexts);
}

// Runs before main, as static initialisation. It has to stay below the value and text tables,
// because the statics of one file are initialised in the order they are written and the
// registration hands those tables on.
[[maybe_unused]] const bool numberTextsRegistered = [] {
    registerNumberTexts<Extended>("engine");
#if PELKIN_HARD_EXTENDED
    registerNumberTexts<SoftExtended>("software");
#endif
    return true;
}();

#if PELKIN_HARD_EXTENDED
// The four operations and the square root, one value each.
template <class T> void arithmetic(benchmark::State& state)
{
    const std::vector<T> values = toValues<T>(everydayValues);
    std::size_t i = 0;
    for (auto _ : state) {
        const T& a = values[i];
        // The second operand is the next value, and the last value pairs with the first. For long
        // double the first pair divides 0 by -0 and the last 42 by 0, giving NaN and infinity
        // without leaving the loop.
        const T& b = values[i + 1 == values.size() ? 0 : i + 1];
        benchmark::DoNotOptimize(a + b);
        benchmark::DoNotOptimize(a - b);
        benchmark::DoNotOptimize(a * b);
        benchmark::DoNotOptimize(a / b);
        // The sign is dropped so that the root stays real, -2.5 becoming 2.5; the comparison and
        // negation are timed along with it. One iteration covers all five operations, so the time
        // shown is for the five together.
        benchmark::DoNotOptimize(sqrt(a < 0 ? -a : a));
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}
BENCHMARK(arithmetic<long double>)->Name("fiveOperations/hardware");
BENCHMARK(arithmetic<SoftExtended>)->Name("fiveOperations/software");
#endif

// One step of the replay: a key (digits and the separator are one key each), a
// paste or a conversion.
struct Press {
    enum Kind { key, paste, toEuro, fromEuro } kind;
    // Read only for the kind key; other steps leave it value-initialised.
    Key pressed;
    // The text to paste, empty for the other kinds.
    std::string text;
};

// A long session: sums, chains, repeated "=", percent, roots, memory, rounding,
// paste and conversions, with corrections on the way.
constexpr std::string_view session =
    "1234,56 + 789 = * 2 = = 1 / 3 = MS 100 DMEURO 12,345 DISPLAY DISPLAY ROUND "
    "+/- SQRT 9 + 16 SQRT = 200 + 5 % = CE 7 - 0,9 = M+ MR 123456789 * 987654321 = "
    "BS 0,05 BS BS 5 + PASTE:3 = 1000 EURODM 999999999999999 + 1 = , BS CL "
    "0,1 + 0,2 = 10 / 4 = 2 / 3 = 55 +/- * 1,5 = 12345678 BS BS 9 MS MC 42 M+ "
    "1,005 ROUND 2 + 3 * 4 = 7 * 3 % 88 DMEURO EURODM 5 * = = 6 / 3 = MR = "
    "PASTE:1.234 + PASTE:-0,50 = 0,125 ROUND 9,96 DISPLAY 31415926 / 1000000 = SQRT CL";

// Cuts the session at its blanks and tries each piece as a key's name first, then as a conversion
// or paste, and last as a run of single keys. "1234,56" thus becomes seven presses, and
// "PASTE:-0,50" one paste of "-0,50". A character that names no key makes value() throw, so a
// misspelt step ends the run instead of being skipped.
std::vector<Press> parseSession()
{
    std::vector<Press> presses;
    std::string_view rest = session;
    while (!rest.empty()) {
        std::size_t blank = rest.find(' ');
        std::string_view name = rest.substr(0, blank);
        // The last piece has no blank after it; emptying rest is what ends the loop.
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        if (const std::optional<Key> key = keyNamed(name))
            presses.push_back({Press::key, *key, {}});
        else if (name == "DMEURO")
            presses.push_back({Press::toEuro, {}, {}});
        else if (name == "EURODM")
            presses.push_back({Press::fromEuro, {}, {}});
        else if (name.starts_with("PASTE:"))
            presses.push_back({Press::paste, {}, std::string(name.substr(6))});
        else
            for (char c : name)
                presses.push_back({Press::key, keyNamed(std::string_view(&c, 1)).value(), {}});
    }
    return presses;
}

void keyReplay(benchmark::State& state)
{
    const std::vector<Press> presses = parseSession();
    Calculator calc([] { return ','; });
    CurrencyTable table(',');
    const auto convert = [&calc](ConversionFactors factors) {
        calc.convert(factors.multiplier, factors.divisor);
    };
    for (auto _ : state) {
        // A fresh engine for every replay: memory and the pending operation would otherwise carry
        // over, and later iterations would measure different sums. Building it counts towards the
        // time.
        calc = Calculator([] { return ','; });
        for (const Press& p : presses) {
            switch (p.kind) {
            case Press::key:
                calc.press(p.pressed);
                break;
            case Press::paste:
                calc.paste(p.text);
                break;
            case Press::toEuro:
                convert(table.factors(Conversion::toCurrency2));
                break;
            case Press::fromEuro:
                convert(table.factors(Conversion::toCurrency1));
                break;
            }
        }
        // Uses the final caption, so that the compiler has to treat the session's result as
        // needed.
        benchmark::DoNotOptimize(calc.caption().data());
    }
    // Counts presses after splitting, pastes and conversions included, not the words of the
    // session.
    state.counters["keys"] = static_cast<double>(presses.size());
    // The rate flag multiplies the count by the iterations and divides by the elapsed time, and
    // the invert flag turns presses per second into seconds per press. If 200 presses took 100
    // microseconds per replay, this would show 0.5 microseconds.
    state.counters["per_key"] =
        benchmark::Counter(static_cast<double>(presses.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(keyReplay);

} // namespace
