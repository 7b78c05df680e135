#include "tests/guifixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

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
    type("3");
    EXPECT_EQ(display(), "123 ");
}

TEST_F(MenuKeys, F10ThenArrowsAndEnterChooseABarItem)
{
    type("42");
    pressKey(Qt::Key_F10, QString());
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

struct MenuKey {
    const char* name;
    Qt::Key digit;
    const char* menu;
    int downs;
    const char* chosen;
};

class CurrencyMenuKey : public MenuKeys, public ::testing::WithParamInterface<MenuKey> {};

TEST_P(CurrencyMenuKey, OpensItsMenuWithTheFirstRowHighlighted)
{
    auto* menu = find<QMenu>(GetParam().menu);
    pressKey(GetParam().digit, QString(QChar(u'0' + (GetParam().digit - Qt::Key_0))), Qt::AltModifier);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->activeAction(), menu->actions().constFirst());
    EXPECT_EQ(display(), "0 ");
    for (int i = 0; i < GetParam().downs; ++i)
        pressKey(Qt::Key_Down, QString());
    pressKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(checkedItems(menu), QStringList{GetParam().chosen});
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
    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(bar()->activeAction(), nullptr);
    EXPECT_TRUE(displayHasFocus());
    EXPECT_EQ(checkedItems(menu), QStringList{"DEM1"});
}

} // namespace
} // namespace pelkin::test
