#include "tests/guifixture.h"

#include "currency/currencytable.h"
#include "winbase/placement.h"

#include <QAccessible>
#include <QActionGroup>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace pelkin::test {
namespace {

// A menu's captions in order, a separator shown as "|".
QStringList captions(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts << (item->isSeparator() ? QStringLiteral("|") : item->text());
    return texts;
}

const QStringList builtinCaptions =
    QStringLiteral(
        "ATS BEF DEM ESP EUR FIM FRF IEP ITL LUF NLG PTE | BGN CYP EEK GRD HRK LTL LVL MTL SIT SKK")
        .split(u' ');

class CurrencyGroups : public GuiTest {
protected:
    QMenu* menu(int number) const { return find<QMenu>(number == 1 ? "currency1" : "currency2"); }
};

TEST_F(CurrencyGroups, BothMenusListTheTwentyTwoRowsWithTheLaterOnesApart)
{
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(captions(menu(number)), builtinCaptions);
        for (QAction* item : menu(number)->actions()) {
            if (item->isSeparator())
                continue;
            EXPECT_EQ(item->objectName(), item->text() + QString::number(number));
            EXPECT_TRUE(item->isCheckable());
            ASSERT_TRUE(item->actionGroup());
            EXPECT_EQ(item->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        }
    }
    EXPECT_EQ(checkedItems(menu(1)), QStringList{"DEM1"});
    EXPECT_EQ(checkedItems(menu(2)), QStringList{"EUR2"});
}

TEST_F(CurrencyGroups, ALaterRowRelabelsAndConvertsLikeTheFirstTwelve)
{
    trigger("GRD1");
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "GRD => EUR");
    EXPECT_EQ(find<QPushButton>("eurodm")->text(), "EUR => GRD");
    EXPECT_EQ(checkedItems(menu(1)), QStringList{"GRD1"});
    click("SpeedButton1 SpeedButton0 SpeedButton0 dmeuro");
    EXPECT_EQ(display(), "0,293470286133529 ");

    trigger("EUR1");
    trigger("SKK2");
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "EUR => SKK");
    EXPECT_EQ(checkedItems(menu(2)), QStringList{"SKK2"});
    click("SpeedButton1 SpeedButton0 SpeedButton0 dmeuro");
    EXPECT_EQ(display(), "3012,6 ");
}

// The description is the tooltip, the status tip and what a screen reader
// reads; the caption stays the symbol.
TEST_F(CurrencyGroups, EveryItemDescribesItsCurrency)
{
    const QString dash = QString::fromUtf8(" \u2014 ");
    const std::pair<const char*, QString> samples[] = {
        {"BGN1", "Bulgarian lev" + dash + "1,95583 per euro, fixed 1 January 2026"},
        {"DEM2", "Deutsche Mark" + dash + "1,95583 per euro, fixed 1 January 1999"},
        {"EUR1", "Euro" + dash + "1 per euro"},
        {"MTL2", "Maltese lira" + dash + "0,4293 per euro, fixed 1 January 2008"},
    };
    for (const auto& [name, text] : samples)
        EXPECT_EQ(find<QAction>(name)->toolTip(), text) << name;

    const CurrencyTable table(separator);
    for (int number : {1, 2}) {
        EXPECT_TRUE(menu(number)->toolTipsVisible());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu(number));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->childCount(), menu(number)->actions().size());
        std::size_t row = 0;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            const auto* action = qobject_cast<const QAction*>(item->object());
            ASSERT_TRUE(action);
            if (action->isSeparator())
                continue;
            const QString described = QString::fromStdString(table.description(row++, separator));
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_EQ(action->toolTip(), described);
            EXPECT_EQ(action->statusTip(), described);
            EXPECT_EQ(item->text(QAccessible::Name), action->text());
            EXPECT_EQ(item->text(QAccessible::Description), described);
            EXPECT_EQ(item->role(), QAccessible::MenuItem);
            EXPECT_EQ(item->state().checked, action->isChecked());
            EXPECT_EQ(list->indexOfChild(item), i);
        }
        EXPECT_EQ(row, std::size(builtinCurrencies));
    }
}

TEST_F(CurrencyGroups, AddedCurrenciesFollowOneSeparatorOfTheirOwn)
{
    auto owner = std::make_unique<QObject>();
    window->appendCurrencyRow(QStringLiteral("XAU"), QStringLiteral("0,5"), owner.get());
    window->appendCurrencyRow(QStringLiteral("XAG"), QStringLiteral("1E2"), owner.get());
    for (int number : {1, 2})
        EXPECT_EQ(captions(menu(number)), builtinCaptions + QStringList({"|", "XAU", "XAG"})) << number;
    // The dialog owns the items it adds, so the window does not find them by name.
    EXPECT_EQ(menu(2)->actions().last()->toolTip(),
              QString::fromUtf8("Added by the user \u2014 100 per euro"));
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu(1)->actions().at(24));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(QAccessible::Description),
              QString::fromUtf8("Added by the user \u2014 0,5 per euro"));

    // Each added row reads its own rate, found by its position among the rows.
    menu(1)->actions().at(25)->trigger();
    menu(2)->actions().at(24)->trigger();
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "XAG => XAU");
    click("SpeedButton1 SpeedButton0 SpeedButton0 SpeedButton0 dmeuro");
    EXPECT_EQ(display(), "5 ");

    // The separator goes with the items it introduced.
    owner.reset();
    for (int number : {1, 2})
        EXPECT_EQ(captions(menu(number)), builtinCaptions) << number;
}

// With the 22 rows and many added ones, each menu opens from the menu bar
// inside the screen, and each row can be reached and seen: Fusion lays a tall
// menu out in columns, Breeze scrolls it. The "gui_menus_fit_1024x768" test
// runs this on a 1024 x 768 screen.
TEST_F(CurrencyGroups, TallMenusStayOnTheScreen)
{
    const QRect screen = window->screen()->availableGeometry();
    if (const QByteArray wanted = qgetenv("PELKIN_TEST_SCREEN"); !wanted.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                  QString::fromLatin1(wanted));
    }
    SCOPED_TRACE(QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    centreOnScreen(*window);

    auto owner = std::make_unique<QObject>();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        window->appendCurrencyRow(QStringLiteral("XQ") + QLatin1Char(letter), QStringLiteral("2"),
                                  owner.get());

    auto* bar = find<QMenuBar>("MainMenu1");
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        QMenu* list = menu(number);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(list->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        EXPECT_TRUE(screen.contains(list->geometry()));
        // Each row is reached from the keyboard and seen whole there: a style
        // that scrolls a tall menu (Breeze) brings the row into view.
        QStringList rows, reached;
        for (QAction* item : list->actions()) {
            if (!item->isSeparator())
                rows << item->text();
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QTest::keyClick(list, Qt::Key_Down);
            QAction* row = list->activeAction();
            ASSERT_TRUE(row);
            EXPECT_TRUE(list->rect().contains(list->actionGeometry(row))) << row->text().toStdString();
            reached << row->text();
        }
        EXPECT_EQ(reached, rows);
        list->hide();
    }
}

} // namespace
} // namespace pelkin::test
