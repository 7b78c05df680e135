#include "tests/guifixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pelkin::test {
namespace {

// Rows are written for the "," locale; under "." the two characters trade places.
QString localized(const char* text, char separator)
{
    QString out = QString::fromLatin1(text);
    if (separator == '.')
        for (QChar& c : out)
            c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    return out;
}

struct Keys {
    const char* typed;
    const char* shows;
};

class KeyMap : public GuiTest, public ::testing::WithParamInterface<std::tuple<char, Keys>> {};

TEST_P(KeyMap, TypedKeysReachTheSameHandlersAsButtons)
{
    const auto [locale, keys] = GetParam();
    openWindow(locale);
    type(localized(keys.typed, locale));
    EXPECT_EQ(display(), localized(keys.shows, locale));
}

// Each way a key event becomes a key: typed text, and Return, Backspace, Escape
// and Delete, which type nothing Qt passes on. The engine's keyboard table holds
// the rest.
INSTANTIATE_TEST_SUITE_P(BothSeparators, KeyMap, ::testing::Combine(::testing::Values(',', '.'), ::testing::Values(
    Keys{"1234567890", "1234567890 "},
    Keys{"1,5", "1,5 "},
    Keys{"1.5", "15 "},
    Keys{"2+3*4\r", "20 "},
    Keys{"123\b", "12 "},
    Keys{"5+3=\x1b", "0 "},
    Keys{"7+5\x7f" "3\r", "10 "},
    Keys{"9@%", "0 "},
    Keys{"12#!?", "12 "}
)));

TEST_F(GuiTest, PeriodKeyIsNoDeleteKey)
{
    // Qt's code for "." is 46, the virtual key code of Delete.
    type("7+5.");
    EXPECT_EQ(display(), "5 ");
    type("=");
    EXPECT_EQ(display(), "12 ");
}

TEST_F(GuiTest, DeleteClearsTheEntryWhateverTheModifiers)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                            Qt::KeyboardModifiers(Qt::AltModifier)}) {
        type("42");
        pressKey(Qt::Key_Delete, QString(), modifiers);
        EXPECT_EQ(display(), "0 ");
    }
}

TEST_F(GuiTest, EscapeKeepsTheMemory)
{
    click("SpeedButton6 btnms");
    type("9+\x1b");
    click("btnmr");
    EXPECT_EQ(display(), "6 ");
}

TEST_F(GuiTest, KeysOutsideLatin1DoNothing)
{
    type("12");
    pressKey(Qt::Key_unknown, QString(QChar(0x20ac)));
    pressKey(Qt::Key_unknown, QStringLiteral("\u0661"));
    pressKey(Qt::Key_A, QStringLiteral("ab"));
    EXPECT_EQ(display(), "12 ");
}

TEST_F(GuiTest, CtrlCAndCtrlVGoToTheMenu)
{
    type("12,5");
    pressKey(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12,5 ");
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(display(), "7 ");
}

} // namespace
} // namespace pelkin::test
