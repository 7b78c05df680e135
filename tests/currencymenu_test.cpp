/*
 * Presses menu items, conversion buttons and calculator keys of the main window and checks the
 * captions, check marks, display and error boxes that follow. A menu selection replaces one side
 * of the conversion, and the next conversion button press uses it. The window starts with DEM on
 * side 1 and EUR on side 2, which the expected numbers rely on. Added currencies are tested both
 * directly on the window and through the dialog.
 */
#include "tests/guifixture.h"

#include "addcy/tfaddcy.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace pelkin::test {
namespace {

TEST_F(GuiTest, SelectionRelabelsTheButtonsAndConverts)
{
    trigger("ITL1");
    trigger("DEM2");
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "ITL => DEM");
    EXPECT_EQ(find<QPushButton>("eurodm")->text(), "DEM => ITL");
    EXPECT_EQ(find<QPushButton>("dmeuro")->accessibleName(), "Convert ITL to DEM");
    EXPECT_EQ(checkedItems(find<QMenu>("currency1")), QStringList{"ITL1"});
    EXPECT_EQ(checkedItems(find<QMenu>("currency2")), QStringList{"DEM2"});
    // 1000 ITL / 1936,27 * 1,95583 gives 1,0101 DEM: divided by the source rate, multiplied by the
    // target rate.
    click("SpeedButton1 SpeedButton0 SpeedButton0 SpeedButton0 dmeuro");
    EXPECT_EQ(display(), "1,01010189694619 ");
}

TEST_F(GuiTest, SelectionLeavesTheCalculationAlone)
{
    click("SpeedButton5 btnplus");
    // The second trigger hits an item already checked: the mark must stay, and the pending 5 +
    // must still reach 8.
    trigger("FRF1");
    trigger("FRF1");
    EXPECT_EQ(display(), "5 ");
    click("SpeedButton3 btnequals");
    EXPECT_EQ(display(), "8 ");
    EXPECT_EQ(checkedItems(find<QMenu>("currency1")), QStringList{"FRF1"});
}

TEST_F(GuiTest, UnreadableRateShowsErrorAfterRelabellingAndKeepsTheMark)
{
    // The rate texts keep the separator of start-up; the locale changed since.
    separator = '.';
    // The caption changes before the rate is read, so after the failure it says ITL while the mark
    // and the rate are still DEM's.
    trigger("ITL1");
    EXPECT_EQ(takeErrorBoxes(),
              QStringList{QString::fromUtf8("'1936,27' ist kein gültiger Fließkommawert.")});
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "ITL => EUR");
    EXPECT_EQ(checkedItems(find<QMenu>("currency1")), QStringList{"DEM1"});
    // 100 / 1.95583 proves the old rate is in use; the display already writes the new separator.
    click("SpeedButton1 SpeedButton0 SpeedButton0 dmeuro");
    EXPECT_EQ(display(), "51.1291881196218 ");
}

TEST_F(GuiTest, AddedCurrencyJoinsBothMenusAndLeavesWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    window->appendCurrencyRow(QStringLiteral("XAU"), QStringLiteral("0,5"), owner.get());
    QMenu* menu1 = find<QMenu>("currency1");
    QMenu* menu2 = find<QMenu>("currency2");
    // 22 rows, the separator before the later rows and the one before the added.
    ASSERT_EQ(menu1->actions().size(), 25);
    ASSERT_EQ(menu2->actions().size(), 25);
    EXPECT_EQ(menu2->actions().last()->text(), "XAU");
    // At 0,5 per euro, 1 XAU is 1 / 0,5 = 2 euros.
    menu1->actions().last()->trigger();
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "XAU => EUR");
    EXPECT_EQ(checkedItems(menu1), QStringList{"XAU1"});
    click("SpeedButton1 dmeuro");
    EXPECT_EQ(display(), "2 ");
    // Deleting the owner takes the item and its separator out of both menus, leaving 22 rows and
    // one separator.
    owner.reset();
    EXPECT_EQ(menu1->actions().size(), 23);
    EXPECT_EQ(menu2->actions().size(), 23);
}

TEST_F(GuiTest, AddCurrencyWithoutTheDialogHandedOverSaysSo)
{
    trigger("Addcurrency1");
    EXPECT_EQ(takeErrorBoxes(), QStringList{"The add-currency dialog was never handed to the main window."});
}

TEST_F(GuiTest, AddCurrencyOpensTheDialogWhoseCurrencyJoinsBothMenus)
{
    const auto separatorNow = [this] { return separator; };
    Tfaddcy dialog(*window, separatorNow, errorReporter());
    window->setAddCurrencyDialog(dialog);
    // Set up before the trigger, since the dialog opens and is answered while the trigger runs.
    modals.expect([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        dialog.findChild<QLineEdit*>(QStringLiteral("rate"))->setText(QStringLiteral("0,5"));
        dialog.findChild<QLineEdit*>(QStringLiteral("symbol"))->setText(QStringLiteral("XAU"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    trigger("Addcurrency1");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(find<QMenu>("currency2")->actions().size(), 25);
    find<QMenu>("currency2")->actions().last()->trigger();
    EXPECT_EQ(find<QPushButton>("eurodm")->text(), "XAU => DEM");
    // Side 1 is still DEM, so 1 XAU becomes 1 / 0,5 * 1,95583 = 3,91166 DEM.
    click("SpeedButton1 eurodm");
    EXPECT_EQ(display(), "3,91166 ");
}

} // namespace
} // namespace pelkin::test
