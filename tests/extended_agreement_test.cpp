// The software extended format against the x87, operation by operation and text
// by text. PELKIN_AGREEMENT_CASES sets the cases per operation (100000 unless set).

#include "calc/extended.h"

#include <gtest/gtest.h>

#if PELKIN_HARD_EXTENDED
#include "extendedagreement.h"

#include <mpfr.h>

#include <cstdlib>
#include <random>

using namespace pelkin::agreement;
#endif

using namespace pelkin;

namespace {

#if PELKIN_HARD_EXTENDED

long caseCount()
{
    const char* text = std::getenv("PELKIN_AGREEMENT_CASES");
    return text ? std::atol(text) : 100'000;
}

// Operands drawn so that the hard cases come up often: every exponent, the
// denormals and the smallest normals, the overflow threshold, sparse significands
// (whose products and sums land exactly on ties), zeros of both signs.
class Operands {
public:
    // The seed fixes the whole sequence, so a mismatch comes up again at the same case on the next
    // run.
    explicit Operands(std::uint64_t seed)
        : random_(seed)
    {
    }

    // Gives finite values only: no branch draws the exponent 0x7FFF, which stands for infinities
    // and NaNs. Those reach the checks through pair(), when a product overflows, and through
    // EdgeOperands.
    long double any()
    {
        const std::uint16_t sign = random_() % 2 ? 0x8000 : 0;
        std::uint16_t exponent;
        switch (random_() % 6) {
        case 0:
            exponent = static_cast<std::uint16_t>(random_() % 0x7FFF);
            break;
        case 1:
            // Magnitudes from 2^-80 to just under 2^80, so two such operands often overlap within
            // 64 bits and the sum depends on both.
            exponent = static_cast<std::uint16_t>(0x3FFF - 80 + random_() % 160);
            break;
        case 2:
            exponent = static_cast<std::uint16_t>(random_() % 80);
            break; // denormals and near
        case 3:
            exponent = static_cast<std::uint16_t>(0x7FFE - random_() % 80);
            break;
        case 4:
            // Values from 1 to just under 2^64, where the lowest significand bit is worth between
            // 2^-63 and 1.
            exponent = static_cast<std::uint16_t>(0x3FFF + random_() % 64);
            break;
        default:
            if (random_() % 8 == 0)
                return extendedFromBits(sign, 0);
            exponent = static_cast<std::uint16_t>(random_() % 0x7FFF);
            break;
        }
        return fromParts(sign, exponent, significand());
    }

    // The pair the operation is hardest on.
    std::pair<long double, long double> pair(Operation op)
    {
        // Both operands are always drawn, even for the square root, which uses only the first. One
        // case in four then ties b to a, one in four shapes a for division or the root, and the
        // rest stay independent.
        long double a = any();
        long double b = any();
        switch (random_() % 4) {
        case 0: {
            // b just below, at or above half an ulp of a, or b cancelling a.
            const int exponent = signExponentOf(a) & 0x7FFF;
            // An ulp of a is 2^-63 of its leading bit, so a shift of 64 with the significand 2^63
            // is exactly half an ulp. For a = 1, b has exponent 0x3FFF - 64 = 0x3FBF and is 2^-64.
            // The significand 2^63 - 1 gets its integer bit back in fromParts and becomes all
            // ones, so with a shift of 65 it lies just below the half.
            const int shift = 60 + static_cast<int>(random_() % 8);
            const std::uint16_t sign = static_cast<std::uint16_t>(random_() % 2 ? 0x8000 : 0);
            b = fromParts(sign, static_cast<std::uint16_t>(exponent > shift ? exponent - shift : 0),
                          (1ULL << 63) + (random_() % 3) - 1);
            // Subtraction always takes the cancelling operand here, and the other operations do
            // one time in three, negated so that a sum cancels. What is left is zero or a single
            // ulp.
            if (op == Operation::subtract || random_() % 3 == 0)
                b = op == Operation::subtract ? nudge(a) : -nudge(a);
            break;
        }
        case 1:
            if (op == Operation::divide) {
                a = b * any(); // a quotient near an extended value
                a = nudge(a);
            } else if (op == Operation::squareRoot) {
                // The root of a rounded square, moved by at most one ulp, lies next to an extended
                // value, where a wrong last bit shows.
                a = nudge(a * a);
            }
            break;
        default:
            break;
        }
        return {a, b};
    }

    // Moves x by one unit of its significand, up or down, or leaves it. Sign and exponent are
    // kept, so the step stops at all ones instead of carrying over, and never goes down from 2^63
    // or less. A zero can only step up, to the smallest denormal.
    long double nudge(long double x)
    {
        std::uint64_t significand = significandOf(x);
        switch (random_() % 3) {
        case 0:
            return x;
        case 1:
            significand += significand != ~0ULL;
            break;
        default:
            significand -= significand > (1ULL << 63);
            break;
        }
        return extendedFromBits(signExponentOf(x), significand);
    }

    // Lets a test draw its own choices from the same seeded sequence, so they repeat along with
    // the operands.
    std::mt19937_64& random() { return random_; }

private:
    std::uint64_t significand()
    {
        std::uint64_t bits = random_();
        if (random_() % 2) { // sparse: a few bits set below the integer bit
            bits = 0;
            // One to four draws, which may hit the same bit twice. Bit 63 may be drawn too, but
            // fromParts decides that one.
            for (int i = random_() % 4; i >= 0; --i)
                bits |= 1ULL << (random_() % 64);
        }
        return bits;
    }

    // Makes the integer bit agree with the exponent: clear for zeros and denormals, set for normal
    // values. Without this, random bits would form encodings that the x87 treats as invalid
    // operands.
    static long double fromParts(std::uint16_t sign, std::uint16_t exponent, std::uint64_t significand)
    {
        if (exponent == 0)
            significand &= ~(1ULL << 63);
        else
            significand |= 1ULL << 63;
        return extendedFromBits(sign | exponent, significand);
    }

    std::mt19937_64 random_;
};

// Carries the operation under test. Its instances are listed as Operations/Agreement, apart from
// the plain tests called Agreement below.
class Agreement : public testing::TestWithParam<Operation> {};

std::string operationName(const testing::TestParamInfo<Operation>& info)
{
    // Indexed by the enumerator, so the order must follow Operation. The signs that name() returns
    // cannot serve, as a test name takes only letters, digits and underscores.
    const char* names[] = {"add", "subtract", "multiply", "divide", "squareRoot", "compare"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Operations, Agreement,
                         testing::Values(Operation::add, Operation::subtract, Operation::multiply,
                                         Operation::divide, Operation::squareRoot, Operation::compare),
                         operationName);

TEST_P(Agreement, SoftwareGivesTheHardwareBits)
{
    // Each operation has its own seed, from 1 for add to 6 for compare, so its operands do not
    // depend on which other tests run.
    Operands operands(static_cast<std::uint64_t>(GetParam()) + 1);
    const long cases = caseCount();
    long mismatches = 0;
    for (long i = 0; i < cases; ++i) {
        auto [a, b] = operands.pair(GetParam());
        // Each disagreement is counted, but only the first ten are printed. The count goes up only
        // when there is a message, as && stops before it otherwise.
        if (auto message = disagreement(GetParam(), a, b); message && ++mismatches <= 10)
            ADD_FAILURE() << *message;
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases;
    RecordProperty("cases", std::to_string(cases));
}

TEST(Agreement, EdgeOperands)
{
    const long double edges[] = {
        0.0L,
        -0.0L,
        extendedFromBits(0, 1),
        extendedFromBits(0x8000, 1),
        extendedFromBits(0, 0x7FFFFFFFFFFFFFFF),
        extendedFromBits(1, 1ULL << 63),
        extendedFromBits(1, ~0ULL),
        extendedFromBits(0x7FFE, ~0ULL),
        extendedFromBits(0xFFFE, ~0ULL),
        extendedFromBits(0x3FFF, 1ULL << 63),
        extendedFromBits(0x3FFF, ~0ULL),
        extendedFromBits(0x3FFE, ~0ULL),
        extendedFromBits(0x7FFF, 1ULL << 63),
        extendedFromBits(0x7FFE, 1ULL << 63),
        extendedFromBits(0x0040, 1ULL << 63),
    };
    // 15 by 15 operands and 6 operations make 1350 checks, in both orders of each pair.
    for (long double a : edges)
        for (long double b : edges)
            for (int op = 0; op < static_cast<int>(Operation::count); ++op)
                if (auto message = disagreement(static_cast<Operation>(op), a, b))
                    ADD_FAILURE() << *message;
}

TEST(Agreement, NumberTextsOfTheSameValues)
{
    Operands operands(99);
    const long cases = caseCount();
    long mismatches = 0;
    for (long i = 0; i < cases; ++i) {
        long double x = operands.any();
        if (isinf(x) || isnan(x))
            continue;
        // Every fourth value lies on a tie of the 18-digit form: N + 0.5 with 17 digits in N.
        if (i % 4 == 0)
            x = static_cast<long double>(10'000'000'000'000'000LL +
                                         operands.random()() % 89'999'999'999'999'999LL) +
                0.5L;
        // The decimals run from 0 to 17. The tie values, at multiples of 4, meet only the even
        // ones.
        if (auto message = textDisagreement(x, static_cast<int>(i % 18)); message && ++mismatches <= 10)
            ADD_FAILURE() << *message;
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases;
}

// Decimal texts within half a unit (of their last digit) of a tie between two
// neighbouring extended values, and the ties themselves.
TEST(Agreement, ReadingTextsNearTies)
{
    Operands operands(1234);
    mpfr_t tie;
    // x has at most 64 significant bits and half an ulp adds one more, so 80 bits hold the tie
    // without rounding.
    mpfr_init2(tie, 80);
    const long cases = caseCount();
    long mismatches = 0;
    char digits[64];
    for (long i = 0; i < cases; ++i) {
        long double x = operands.any();
        if (isinf(x) || isnan(x) || x == 0)
            continue;
        // x and half an ulp more, exactly, in a wider format.
        mpfr_set_ld(tie, x < 0 ? -x : x, MPFR_RNDN);
        const int exponent = signExponentOf(x) & 0x7FFF;
        mpfr_t half;
        mpfr_init2(half, 2);
        // For a normal x the ulp is 2^(exponent - 16383 - 63), and half of it has 64 in place of
        // 63: for 1 it is 2^-64. Denormals have the spacing of exponent 1, hence the substitution
        // for 0.
        mpfr_set_ui_2exp(half, 1, (exponent == 0 ? 1 : exponent) - 16383 - 64, MPFR_RNDN);
        mpfr_add(tie, tie, half, MPFR_RNDN);
        mpfr_clear(half);
        // 19 to 58 digits; with the terminating null they fit the 64 bytes of the buffer.
        const int count = 19 + static_cast<int>(operands.random()() % 40);
        // Rounding to nearest, up and down by turns puts the shortened texts on both sides of the
        // tie.
        const mpfr_rnd_t way[] = {MPFR_RNDN, MPFR_RNDU, MPFR_RNDD};
        mpfr_exp_t decimalExponent;
        mpfr_get_str(digits, &decimalExponent, 10, count, tie, way[i % 3]);
        // MPFR gives the digits with the point understood before the first one, so 1.5 comes as 15
        // and zeros with exponent 1, written 0.15...E1. The sign was dropped before the tie was
        // formed and returns here.
        std::string text = std::string(x < 0 ? "-0." : "0.") + digits + "E" + std::to_string(decimalExponent);
        if (auto message = readingDisagreement(text); message && ++mismatches <= 10)
            ADD_FAILURE() << *message;
    }
    mpfr_clear(tie);
    EXPECT_EQ(mismatches, 0) << "of " << cases;
}

#else

// Without the hardware format there is nothing to compare against, so the run reports a skip and
// not a pass.
TEST(Agreement, NeedsTheX87)
{
    GTEST_SKIP() << "the hardware extended format exists only on x86-64; here the engine "
                    "computes in software and the engine tables check it";
}

#endif

} // namespace
