/*
 * Checks which calculator key a key event on the main window presses. One suite types whole texts
 * under both separators; a second sends single events whose Qt key, modifiers and text are chosen
 * separately. The other tests cover characters without a key, Delete, Escape and the shortcuts for
 * Copy and Paste. Almost all of them judge by the display, so a wrongly taken key shows as a wrong
 * number.
 */
#include "calc/keys.h"
#include "tests/guifixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pelkin::test {
namespace {

// A row in the "," form: the text to type and the display expected after it, which ends in a
// blank.
struct Keys {
    const char* typed;
    const char* shows;
};

class KeyMap : public GuiTest, public ::testing::WithParamInterface<std::tuple<char, Keys>> {};

TEST_P(KeyMap, TypedKeysReachTheSameHandlersAsButtons)
{
    const auto [locale, keys] = GetParam();
    // Replaces the "," window that SetUp opened with one under the row's separator.
    openWindow(locale);
    // Keys and expectation are swapped together: under "." the row "1,5" is typed as "1.5" and
    // must show "1.5 ", while the row "1.5" is typed as "1,5" and must show "15 ".
    type(localized(keys.typed, locale));
    EXPECT_EQ(display(), localized(keys.shows, locale));
}

// Each way a key event becomes a key: typed text, and Return, Backspace, Escape
// and Delete, which go by their key. The engine's key table (calc/keys.h) holds the rest.
INSTANTIATE_TEST_SUITE_P(
    BothSeparators, KeyMap,
    ::testing::Combine(::testing::Values(',', '.'),
                       ::testing::Values(Keys{"1234567890", "1234567890 "}, Keys{"1,5", "1,5 "},
                                         Keys{"1.5", "15 "}, Keys{"2+3*4\r", "20 "}, Keys{"123\b", "12 "},
                                         Keys{"5+3=\x1b", "0 "},
                                         Keys{"7+5\x7f"
                                              "3\r",
                                              "10 "},
                                         Keys{"9@%", "0 "}, Keys{"12#!?", "12 "},
                                         // Typing stops at 18 characters, the
                                         // separator counted.
                                         Keys{"123456789012345678", "123456789012345678 "},
                                         Keys{"1234567890123456789", "123456789012345678 "},
                                         Keys{"12345678901234567,8", "12345678901234567, "},
                                         Keys{"123456789012345678,", "123456789012345678 "},
                                         Keys{"1234567890123456789\b", "12345678901234567 "})));

// One key event as a platform delivers it: Qt's key, the modifiers and the text
// the layout typed. Where the key and the text disagree, the text decides: a
// keypad's decimal key may type the locale's separator, and X11 and Wayland
// type control characters with Ctrl.
struct KeyEventRow {
    const char* name;
    char separator;
    // Typed first, to set up a state. These rows are not passed through localized, so they are
    // written for their own separator.
    const char* before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // A view carries its length, so a row can hold a NUL: u"\0"sv is one character long, where the
    // plain literal would give an empty text.
    std::u16string_view text;
    // Typed last, to show the state the event left: with "2" before and "3\r" after, a "+" that
    // was taken gives 5, one that was ignored gives 23.
    const char* after;
    const char* shows;
};

// GoogleTest finds this overload by the argument's type and then reports a row by its name instead
// of its bytes.
void PrintTo(const KeyEventRow& row, std::ostream* out)
{
    *out << row.name;
}

class KeyEvent : public GuiTest, public ::testing::WithParamInterface<KeyEventRow> {};

TEST_P(KeyEvent, PressesWhatItsCharacterOrKeyMeans)
{
    const KeyEventRow& row = GetParam();
    openWindow(row.separator);
    type(QString::fromLatin1(row.before));
    // The length is passed on because fromUtf16 would otherwise stop at the first NUL.
    pressKey(row.key, QString::fromUtf16(row.text.data(), qsizetype(row.text.size())), row.modifiers);
    type(QString::fromLatin1(row.after));
    EXPECT_EQ(display(), QString::fromLatin1(row.shows));
}

using namespace std::string_view_literals;
constexpr Qt::KeyboardModifiers plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// The function at the end makes each row's name part of its test's name, so names must be unique
// and hold only letters, digits and underscores. Rows that share a text but not a key belong
// together: "\x7f" from Ctrl+8 leaves 12 alone, while from the Delete key it clears the 5 of 7+5,
// and the 3 typed next gives 10.
INSTANTIATE_TEST_SUITE_P(
    AsDelivered, KeyEvent,
    ::testing::Values(
        KeyEventRow{"KeypadDigit", ',', "1", Qt::Key_7, keypad, u"7", "", "17 "},
        KeyEventRow{"KeypadPlus", ',', "2", Qt::Key_Plus, keypad, u"+", "3\r", "5 "},
        KeyEventRow{"KeypadMinus", ',', "8", Qt::Key_Minus, keypad, u"-", "2\r", "6 "},
        KeyEventRow{"KeypadAsterisk", ',', "2", Qt::Key_Asterisk, keypad, u"*", "3\r", "6 "},
        KeyEventRow{"KeypadSlash", ',', "8", Qt::Key_Slash, keypad, u"/", "2\r", "4 "},
        KeyEventRow{"KeypadEnter", ',', "2+3", Qt::Key_Enter, keypad, u"\r", "", "5 "},
        KeyEventRow{"KeypadDecimalTypingTheCommaSeparator", ',', "1", Qt::Key_Period, keypad, u",", "5",
                    "1,5 "},
        KeyEventRow{"KeypadDecimalTypingAPointUnderComma", ',', "1", Qt::Key_Period, keypad, u".", "5",
                    "15 "},
        KeyEventRow{"KeypadDecimalTypingThePointSeparator", '.', "1", Qt::Key_Period, keypad, u".", "5",
                    "1.5 "},
        KeyEventRow{"KeypadDecimalTypingACommaUnderPoint", '.', "1", Qt::Key_Comma, keypad, u",", "5", "15 "},
        KeyEventRow{"ShiftEightTypesAsterisk", ',', "2", Qt::Key_Asterisk, shift, u"*", "3\r", "6 "},
        KeyEventRow{"ShiftEqualsTypesPlus", ',', "2", Qt::Key_Plus, shift, u"+", "3\r", "5 "},
        KeyEventRow{"AtWithShift", ',', "9", Qt::Key_At, shift, u"@", "", "3 "},
        KeyEventRow{"PercentWithShift", ',', "200+5", Qt::Key_Percent, shift, u"%", "", "10 "},
        KeyEventRow{"CtrlOneTypesOne", ',', "2", Qt::Key_1, ctrl, u"1", "", "21 "},
        KeyEventRow{"CtrlPlusTypesPlus", ',', "2", Qt::Key_Plus, ctrl, u"+", "3\r", "5 "},
        KeyEventRow{"AltFiveTypesFive", ',', "1", Qt::Key_5, Qt::AltModifier, u"5", "", "15 "},
        // X11's control characters for Ctrl with a digit: Ctrl+3 types Esc.
        KeyEventRow{"CtrlThreeTypesEsc", ',', "5+3", Qt::Key_3, ctrl, u"\x1b", "", "0 "},
        KeyEventRow{"CtrlTwoTypesNul", ',', "12", Qt::Key_2, ctrl, u"\0"sv, "", "12 "},
        KeyEventRow{"CtrlEightTypesDel", ',', "12", Qt::Key_8, ctrl, u"\x7f", "", "12 "},
        KeyEventRow{"CtrlShiftTwoTypesNulNotAt", ',', "9", Qt::Key_At, ctrl | shift, u"\0"sv, "", "9 "},
        KeyEventRow{"CtrlDigitTypingNothing", ',', "12", Qt::Key_5, ctrl, u"", "", "12 "},
        KeyEventRow{"CtrlBracketTypesEsc", ',', "5+3", Qt::Key_BracketLeft, ctrl, u"\x1b", "", "0 "},
        KeyEventRow{"CtrlMTypesReturn", ',', "2+3", Qt::Key_M, ctrl, u"\r", "", "5 "},
        KeyEventRow{"CtrlHTypesBackspace", ',', "123", Qt::Key_H, ctrl, u"\b", "", "12 "},
        // Keys that type no character act by the key, whatever text comes along.
        KeyEventRow{"Backspace", ',', "123", Qt::Key_Backspace, plain, u"\b", "", "12 "},
        KeyEventRow{"BackspaceTypingNothing", ',', "123", Qt::Key_Backspace, plain, u"", "", "12 "},
        KeyEventRow{"Return", ',', "2+3", Qt::Key_Return, plain, u"\r", "", "5 "},
        KeyEventRow{"ReturnTypingNothing", ',', "2+3", Qt::Key_Return, plain, u"", "", "5 "},
        KeyEventRow{"EnterTypingNothing", ',', "2+3", Qt::Key_Enter, keypad, u"", "", "5 "},
        KeyEventRow{"Escape", ',', "5+3", Qt::Key_Escape, plain, u"\x1b", "", "0 "},
        KeyEventRow{"EscapeTypingNothing", ',', "5+3", Qt::Key_Escape, plain, u"", "", "0 "},
        KeyEventRow{"DeleteTypingDel", ',', "7+5", Qt::Key_Delete, plain, u"\x7f", "3\r", "10 "},
        KeyEventRow{"DeleteTypingNothing", ',', "7+5", Qt::Key_Delete, plain, u"", "3\r", "10 "},
        KeyEventRow{"KeypadDeleteWithoutNumLock", ',', "7+5", Qt::Key_Delete, keypad, u"\x7f", "3\r", "10 "},
        KeyEventRow{"TabTypesNothingOfTheMap", ',', "12", Qt::Key_Tab, plain, u"\t", "", "12 "},
        KeyEventRow{"LineFeedIsNoReturn", ',', "2+3", Qt::Key_J, ctrl, u"\n", "", "3 "}),
    [](const auto& row) { return std::string(row.param.name); });

// A character that types no key of the engine's table does nothing in the
// window either: no shortcut or mnemonic takes it, and under "." the comma
// is no separator.
TEST_F(GuiTest, CharactersThatTypeNoKeyDoNothing)
{
    for (char locale : {',', '.'}) {
        openWindow(locale);
        // The printable characters of Latin-1: the condition below leaves out 0x7f to 0x9f, which
        // are control characters, and those that do type a key.
        for (char16_t code = 0x20; code <= 0xff; ++code) {
            if ((code >= 0x7f && code < 0xa0) || typedKey(static_cast<char>(code), locale))
                continue;
            const QChar typed(code);
            // One window serves the whole range, so the total left by the previous character is
            // cleared first.
            click("btnclear");
            // Leaves a half-typed entry in a pending sum. A stray key that changes the entry shows
            // at once; one that only ends it shows in the second check, because the 2 must still
            // join the 3: 12+32 = 44.
            type("12+3");
            pressKey(Qt::Key(typed.toUpper().unicode()), typed);
            EXPECT_EQ(display(), "3 ") << "character " << int(code) << " under " << locale;
            type("2\r");
            EXPECT_EQ(display(), "44 ") << "character " << int(code) << " under " << locale;
        }
    }
}

TEST_F(GuiTest, PeriodKeyIsNoDeleteKey)
{
    // The period types the separator, or nothing; it never clears the entry as Delete does.
    type("7+5.");
    // The 5 still stands and enters the sum, 7+5 = 12; a cleared entry would show 0 here and give
    // 7 below.
    EXPECT_EQ(display(), "5 ");
    type("=");
    EXPECT_EQ(display(), "12 ");
}

TEST_F(GuiTest, DeleteClearsTheEntryWhateverTheModifiers)
{
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)}) {
        type("42");
        // The text is empty, so only the key code can clear the entry, with each modifier in turn.
        pressKey(Qt::Key_Delete, QString(), modifiers);
        EXPECT_EQ(display(), "0 ");
    }
}

TEST_F(GuiTest, EscapeKeepsTheMemory)
{
    // Stores 6. Escape then drops the 9 and its pending plus, and MR must still bring back the 6.
    click("SpeedButton6 btnms");
    type("9+\x1b");
    click("btnmr");
    EXPECT_EQ(display(), "6 ");
}

TEST_F(GuiTest, KeysOutsideLatin1DoNothing)
{
    type("12");
    // Neither character may be cut down to a byte or judged by its Unicode class: U+0661 is the
    // Arabic-Indic digit one, and taking it for a 1 would show "121 ".
    pressKey(Qt::Key_unknown, QString(QChar(0x20ac)));
    pressKey(Qt::Key_unknown, QStringLiteral("\u0661"));
    pressKey(Qt::Key_A, QStringLiteral("ab"));
    EXPECT_EQ(display(), "12 ");
}

TEST_F(GuiTest, CtrlCAndCtrlVGoToTheMenu)
{
    type("12,5");
    // With Ctrl the letter arrives as a control character, 0x03 for C and 0x16 for V; the menu's
    // shortcuts must take the event all the same.
    pressKey(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12,5 ");
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    // The pasted number replaces the 12,5 on the display instead of being added to its end.
    EXPECT_EQ(display(), "7 ");
}

} // namespace
} // namespace pelkin::test
