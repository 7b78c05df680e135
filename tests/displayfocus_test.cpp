#include "tests/guifixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cctype>
#include <string>

namespace pelkin::test {
namespace {

QAccessibleInterface* spoken(QWidget* display)
{
    return QAccessible::queryAccessibleInterface(display);
}

// The name says what the display is and never changes: a screen reader that
// sees a new name reads the whole display again, and one that reads name and
// text would say the value twice.
TEST_F(GuiTest, DisplayIsAFocusedReadOnlyTextNamedForWhatItIs)
{
    auto* display = find<QLabel>("display1");
    EXPECT_EQ(QApplication::focusWidget(), display);
    type("12+3\r");
    QAccessibleInterface* text = spoken(display);
    ASSERT_TRUE(text && text->textInterface());
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_FALSE(text->state().editable);
    EXPECT_TRUE(text->state().focused);
    EXPECT_EQ(text->text(QAccessible::Name), "Display");
    EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()), "15");
}

// The window's focus widget is the one that takes the focus again when the
// window is activated after a dialog; coming back, a screen reader reads the
// value, not "15 selected".
TEST_F(GuiTest, FocusReturnsToTheDisplayWhenTheAboutBoxCloses)
{
    type("12+3\r");
    QAccessibleTextInterface* content = spoken(find("display1"))->textInterface();
    const int reported = content->selectionCount();
    modals.expect([](QWidget* modal) { modal->close(); });
    trigger("About1");
    EXPECT_EQ(window->focusWidget(), find("display1"));
    EXPECT_EQ(content->selectionCount(), 0);
    type("+1\r");
    EXPECT_EQ(content->selectionCount(), reported);
}

// The focused display takes no key: Tab and the arrows move nothing and reach
// the keyboard map, which ignores them, as without a focused display.
TEST_F(GuiTest, TabAndArrowsNeitherMoveTheFocusNorChangeTheEntry)
{
    type("12");
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                        Qt::Key_Home, Qt::Key_End})
        pressKey(key, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    EXPECT_EQ(display(), "12 ");
    EXPECT_EQ(QApplication::focusWidget(), find("display1"));
    type("3");
    EXPECT_EQ(display(), "123 ");
}

struct Voiced {
    const char* typed;
    const char* clicked;
    const char* shows;
    // Whether the display voices the value: a typed digit or separator is
    // left to the screen reader's key echo.
    bool voiced;
};

class DisplayVoice : public GuiTest, public ::testing::WithParamInterface<Voiced> {};

// Where Qt announces (and the end-to-end tests hear it), nothing is ever
// selected; elsewhere Orca speaks a focused read-only text's inserted text
// when it is selected, so what the display voices is reported selected.
TEST_P(DisplayVoice, SelectsWhatItSpeaksWhereQtCannotAnnounce)
{
    type(QString::fromLatin1(GetParam().typed));
    click(GetParam().clicked);
    QAccessibleInterface* text = spoken(find("display1"));
    ASSERT_TRUE(text && text->textInterface());
    QAccessibleTextInterface* content = text->textInterface();
    EXPECT_EQ(content->text(0, content->characterCount()), GetParam().shows);
    EXPECT_EQ(text->text(QAccessible::Name), "Display");
    const bool selected = GetParam().voiced && QT_VERSION < QT_VERSION_CHECK(6, 8, 0);
    if (selected) {
        int start = -1;
        int end = -1;
        ASSERT_EQ(content->selectionCount(), 1);
        content->selection(0, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, content->characterCount());
    } else {
        EXPECT_EQ(content->selectionCount(), 0);
    }
}

std::string voicedName(const ::testing::TestParamInfo<Voiced>& info)
{
    std::string name = std::to_string(info.index) + '_';
    for (const char* part : {info.param.typed, info.param.clicked})
        for (const char* c = part; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, DisplayVoice,
    ::testing::Values(Voiced{"12", "", "12", false}, Voiced{"1,5", "", "1,5", false},
                      Voiced{"7+8", "", "8", false}, Voiced{"12+3\r", "", "15", true},
                      Voiced{"9@", "", "3", true}, Voiced{"1/\x7f\r", "", "error", true},
                      Voiced{"123\b", "", "12", true}, Voiced{"12\x1b", "", "0", true},
                      Voiced{"12\x7f", "", "0", true}, Voiced{"", "SpeedButton1 SpeedButton2", "12", true},
                      Voiced{"6", "btnms btnclear btnmr", "6", true},
                      Voiced{"100", "dmeuro", "51,1291881196218", true},
                      // The result first, then a typed digit over it: the digit is echoed.
                      Voiced{"12+3\r4", "", "4", false}),
    voicedName);

} // namespace
} // namespace pelkin::test
