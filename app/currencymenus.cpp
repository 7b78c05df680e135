/*
 * Keeps two menus, two exclusive action groups and two confirmed items in parallel arrays indexed
 * by slot. An item's position in its menu doubles as its table row, so rows must be appended in
 * table order and nothing else inserted before them. confirm() has to run for a slot before
 * restoreMark(), because the confirmed items start out null.
 */
#include "app/currencymenus.h"

#include <QActionGroup>
#include <QMenu>

namespace pelkin {

CurrencyMenus::CurrencyMenus(QMenu* menu1, QMenu* menu2, QObject* owner)
    : menus_{menu1, menu2}
{
    for (QActionGroup*& group : groups_) {
        group = new QActionGroup(owner);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
}

std::array<QAction*, 2> CurrencyMenus::appendRow(const QString& symbol, QObject* owner)
{
    std::array<QAction*, 2> items{};
    for (const CurrencyTable::Slot slot : {CurrencyTable::currency1, CurrencyTable::currency2}) {
        auto* item = new QAction(symbol, owner);
        item->setObjectName(symbol + (slot == CurrencyTable::currency1 ? u'1' : u'2'));
        item->setCheckable(true);
        groups_[slot]->addAction(item);
        menus_[slot]->addAction(item);
        items[slot] = item;
    }
    return items;
}

void CurrencyMenus::checkStartingRows()
{
    for (const CurrencyTable::Slot slot : {CurrencyTable::currency1, CurrencyTable::currency2})
        confirm(slot, menus_[slot]->actions().at(static_cast<qsizetype>(startingRows[slot])));
}

std::size_t CurrencyMenus::rowOf(CurrencyTable::Slot slot, QAction* item) const
{
    // An item from the other slot's menu gives -1, which the cast turns into the largest size_t.
    return static_cast<std::size_t>(menus_[slot]->actions().indexOf(item));
}

void CurrencyMenus::restoreMark(CurrencyTable::Slot slot)
{
    // Checking the confirmed item makes the exclusive group uncheck the clicked one, and
    // setChecked() does not emit triggered().
    confirmed_[slot]->setChecked(true);
}

void CurrencyMenus::confirm(CurrencyTable::Slot slot, QAction* item)
{
    item->setChecked(true);
    confirmed_[slot] = item;
}

} // namespace pelkin
