/*
 * Drives the main window's menu bar from the keyboard and checks the highlighted item, the display
 * text and where the focus ends up. The tests share one fixture, which looks widgets up by object
 * name; key presses go in and the bar, menus, clipboard and display are read back. Two
 * parameterised fixtures build on it: one repeats the F10 and Alt checks under several widget
 * styles, the other opens a currency menu with Alt and a digit. The order of key presses matters
 * within a test, because a press acts on whatever the one before left active.
 */
#include "tests/guifixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

namespace pelkin::test {
namespace {

class MenuKeys : public GuiTest {
protected:
    QMenuBar* bar() const { return find<QMenuBar>("MainMenu1"); }
    bool displayHasFocus() const { return QApplication::focusWidget() == find("display1"); }
};

TEST_F(MenuKeys, F10HighlightsTheFirstItemAndEscGivesTheFocusBack)
{
    type("12");
    pressKey(Qt::Key_F10, QString());
    EXPECT_EQ(bar()->activeAction(), find<QAction>("Exit1"));
    EXPECT_TRUE(bar()->hasFocus());
    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(bar()->activeAction(), nullptr);
    EXPECT_TRUE(displayHasFocus());
    // Esc went to the bar, not to the keyboard map.
    EXPECT_EQ(display(), "12 ");
    // Typing must carry on the entry begun before F10: "12" then "3" gives "123 ", so the trip to
    // the bar neither ended nor cleared it.
    type("3");
    EXPECT_EQ(display(), "123 ");
}

TEST_F(MenuKeys, F10ThenArrowsAndEnterChooseABarItem)
{
    type("42");
    pressKey(Qt::Key_F10, QString());
    // F10 starts on Exit1, so two steps right land on Copy1.
    pressKey(Qt::Key_Right, QString());
    pressKey(Qt::Key_Right, QString());
    EXPECT_EQ(bar()->activeAction(), find<QAction>("Copy1"));
    pressKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42 ");
    EXPECT_EQ(display(), "42 ");
    EXPECT_TRUE(displayHasFocus());
}

TEST_F(MenuKeys, F10AgainLeavesTheBar)
{
    pressKey(Qt::Key_F10, QString());
    pressKey(Qt::Key_F10, QString());
    EXPECT_EQ(bar()->activeAction(), nullptr);
    EXPECT_TRUE(displayHasFocus());
}

// KDE's Breeze pads bar items 20 px wider than Fusion and leaves Alt alone to
// the mnemonics; the face's bar still holds its seven items and is reached by
// F10 and by Alt alone under each style a desktop may set.
class MenuBarUnderStyle : public MenuKeys, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // Returning here skips the test body, but TearDown still runs; previous_ then stays empty,
        // which tells it that there is no style to restore.
        if (!QStyleFactory::keys().contains(QLatin1String(GetParam()), Qt::CaseInsensitive))
            GTEST_SKIP() << GetParam() << " is not installed here";
        // The name is kept rather than the pointer, because setStyle deletes the style it
        // replaces.
        previous_ = QApplication::style()->name();
        QApplication::setStyle(QLatin1String(GetParam()));
        // The style is set before the base fixture starts, and TearDown undoes the two in reverse
        // order.
        MenuKeys::SetUp();
    }

    void TearDown() override
    {
        MenuKeys::TearDown();
        if (!previous_.isEmpty())
            QApplication::setStyle(previous_);
    }

private:
    QString previous_;
};

TEST_P(MenuBarUnderStyle, HoldsEveryItemAndIsReachedByF10AndAlt)
{
    for (QAction* item : bar()->actions())
        EXPECT_TRUE(bar()->rect().contains(bar()->actionGeometry(item))) << item->text().toStdString();
    // Qt's own button for items that do not fit; absent or hidden, it means that nothing
    // overflowed.
    auto* overflow = bar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());

    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Alt}) {
        // Alt's own press already carries its modifier, as the platforms send it.
        const Qt::KeyboardModifiers held = key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
        // Press and release are sent separately because their modifiers differ for Alt: held on
        // the press, gone on the release.
        QTest::sendKeyEvent(QTest::Press, window->windowHandle(), key, QString(), held);
        QTest::sendKeyEvent(QTest::Release, window->windowHandle(), key, QString(), Qt::NoModifier);
        EXPECT_EQ(bar()->activeAction(), find<QAction>("Exit1"))
            << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(bar()->hasFocus());
        // Leaves the bar again, so that the Alt round also starts from the display.
        pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
        EXPECT_TRUE(displayHasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopStyles, MenuBarUnderStyle, ::testing::Values("Fusion", "Breeze", "Windows"),
                         [](const ::testing::TestParamInfo<const char*>& style) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix, so a style name with a blank or hyphen would need
                             // converting.
                             return std::string(style.param);
                         });

struct MenuKey {
    const char* name;
    Qt::Key digit;
    const char* menu;
    // Down presses after the menu opens on its first row: 0 takes that row, 1 the second.
    int downs;
    const char* chosen;
};

class CurrencyMenuKey : public MenuKeys, public ::testing::WithParamInterface<MenuKey> {};

TEST_P(CurrencyMenuKey, OpensItsMenuWithTheFirstRowHighlighted)
{
    auto* menu = find<QMenu>(GetParam().menu);
    // The key's text is its digit: for Qt::Key_2 the difference from Qt::Key_0 is 2, giving "2".
    pressKey(GetParam().digit, QString(QChar(u'0' + (GetParam().digit - Qt::Key_0))), Qt::AltModifier);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->activeAction(), menu->actions().constFirst());
    // The digit opened the menu and was not entered as a number.
    EXPECT_EQ(display(), "0 ");
    for (int i = 0; i < GetParam().downs; ++i)
        pressKey(Qt::Key_Down, QString());
    pressKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(checkedItems(menu), QStringList{GetParam().chosen});
    // The string_view makes this compare characters; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(menu->title(), GetParam().menu == std::string_view("currency1") ? "currency 1" : "currency 2");
    EXPECT_TRUE(displayHasFocus());
}

INSTANTIATE_TEST_SUITE_P(AltDigits, CurrencyMenuKey,
                         ::testing::Values(MenuKey{"Alt1", Qt::Key_1, "currency1", 0, "ATS1"},
                                           MenuKey{"Alt2", Qt::Key_2, "currency2", 1, "BEF2"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuKeys, EscClosesACurrencyMenuAndASecondEscLeavesTheBar)
{
    auto* menu = find<QMenu>("currency1");
    pressKey(Qt::Key_1, QStringLiteral("1"), Qt::AltModifier);
    ASSERT_TRUE(menu->isVisible());
    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(menu->isVisible());
    // The first Esc closes only the menu, so a second is needed to give the focus back.
    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(bar()->activeAction(), nullptr);
    EXPECT_TRUE(displayHasFocus());
    EXPECT_EQ(checkedItems(menu), QStringList{"DEM1"});
}

} // namespace
} // namespace pelkin::test
