/*
 * Two tables of typed characters drive parameterized tests of the key filters for a rate field and
 * a currency symbol field. Each row runs as a test of its own, so one failing character doesn't
 * hide the rest. The functions under test get everything they need as arguments, so rows share no
 * state and their order is free.
 */
#include "currency/addcykeys.h"

#include <gtest/gtest.h>

using namespace pelkin;

namespace {

struct RateKeyRow {
    const char* name;
    char32_t typed;
    // Text length before the key is added: a digit passes at 9 and is refused at 10.
    std::size_t length;
    char separator;
    bool passes;
};

const RateKeyRow rateKeyRows[] = {
    {"DigitIntoEmptyField", U'7', 0, '.', true},
    {"ZeroAtNine", U'0', 9, ',', true},
    {"NineAtNine", U'9', 9, '.', true},
    // Backspace is a key of its own: its character types nothing.
    {"BackspaceCharacter", U'\b', 0, '.', false},
    {"DigitAtTen", U'5', 10, '.', false},
    {"SeparatorAtTen", U'.', 10, '.', false},
    {"PointUnderPoint", U'.', 3, '.', true},
    {"CommaUnderComma", U',', 3, ',', true},
    {"PointUnderComma", U'.', 3, ',', false},
    {"CommaUnderPoint", U',', 3, '.', false},
    {"Minus", U'-', 0, '.', false},
    {"Plus", U'+', 0, '.', false},
    {"ExponentLetter", U'E', 2, '.', false},
    {"Blank", U' ', 2, '.', false},
    {"Enter", U'\r', 2, '.', false},
    {"Nul", U'\0', 2, '.', false},
    {"OtherSeparatorOfTheLocale", U'\'', 2, '\'', false},
    {"ArabicIndicDigit", U'\u0663', 2, '.', false},
    {"FullwidthDigit", U'\uFF15', 2, '.', false},
    // Neighbours of the digit range, for an off-by-one in the comparison.
    {"Slash", U'/', 2, '.', false},
    {"Colon", U':', 2, '.', false},
};

class RateKeyFilter : public testing::TestWithParam<RateKeyRow> {};

TEST_P(RateKeyFilter, PassesOnlyDigitsAndTheLocaleSeparator)
{
    const RateKeyRow& row = GetParam();
    EXPECT_EQ(rateKeyPasses(row.typed, row.length, row.separator), row.passes);
}

// GoogleTest needs unique names of letters, digits or underscores here, so a new row must follow
// that.
INSTANTIATE_TEST_SUITE_P(Keys, RateKeyFilter, testing::ValuesIn(rateKeyRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct SymbolLetterRow {
    const char* name;
    // Held as a full code point: cut to a byte, U+0161 would become 0x61, an 'a', and be accepted.
    char32_t typed;
    char32_t shown; // 0: refused
};

// Sharp s has no capital in Latin-1 and stays as it is, while U+00FF is refused. The signs U+00D7
// and U+00F7 lie in the middle of the letter ranges, so a plain range check would let them in.
const SymbolLetterRow symbolLetterRows[] = {
    {"SmallA", U'a', U'A'},
    {"CapitalZ", U'Z', U'Z'},
    {"SmallUmlaut", U'\u00E4', U'\u00C4'},
    {"CapitalAGrave", U'\u00C0', U'\u00C0'},
    {"SmallThorn", U'\u00FE', U'\u00DE'},
    {"SharpS", U'\u00DF', U'\u00DF'},
    {"CapitalThorn", U'\u00DE', U'\u00DE'},
    {"Digit", U'1', 0},
    {"Blank", U' ', 0},
    {"Placeholder", U'_', 0},
    {"QuestionMark", U'?', 0},
    {"At", U'@', 0},
    {"OpeningBracket", U'[', 0},
    {"Backtick", U'`', 0},
    {"OpeningBrace", U'{', 0},
    {"InvertedQuestionMark", U'\u00BF', 0},
    {"Multiplication", U'\u00D7', 0},
    {"Division", U'\u00F7', 0},
    {"Micro", U'\u00B5', 0},
    {"SmallYDiaeresisWithCapitalOutsideLatin1", U'\u00FF', 0},
    {"SmallOEOutsideLatin1", U'\u0153', 0},
    {"SmallSCaronOutsideLatin1", U'\u0161', 0},
    {"GreekAlpha", U'\u03B1', 0},
    {"CyrillicDe", U'\u0434', 0},
};

class SymbolLetters : public testing::TestWithParam<SymbolLetterRow> {};

TEST_P(SymbolLetters, AcceptLatin1LettersInUpperCase)
{
    const SymbolLetterRow& row = GetParam();
    EXPECT_EQ(isSymbolLetter(row.typed), row.shown != 0);
    // For refused characters the upper-case result is left open; only accepted ones pin it, as
    // U+00E4 giving U+00C4.
    if (row.shown != 0) {
        EXPECT_EQ(symbolUpper(row.typed), row.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, SymbolLetters, testing::ValuesIn(symbolLetterRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
