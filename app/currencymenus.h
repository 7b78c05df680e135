#pragma once

#include "currency/currencytable.h"

#include <QString>

#include <array>
#include <cstddef>

class QAction;
class QActionGroup;
class QMenu;
class QObject;

namespace pelkin {

// The two currency menus as a mirror of the currency table: one checkable item
// per row in each, appended with the row, and one checked item per menu.
class CurrencyMenus {
public:
    // The groups belong to `owner`; the menus stay the caller's.
    CurrencyMenus(QMenu* menu1, QMenu* menu2, QObject* owner);

    // One item in each menu for a new row, owned by `owner`; named after the
    // symbol and the menu ("DEM1", "DEM2").
    std::array<QAction*, 2> appendRow(const QString& symbol, QObject* owner);

    // Checks the starting pair; the menus must hold the built-in rows.
    void checkStartingRows();

    std::size_t rowOf(CurrencyTable::Slot slot, QAction* item) const;

    // Qt moves the mark on a click before the handler has read the rate; the
    // mark goes back to the last confirmed item until confirm() moves it.
    void restoreMark(CurrencyTable::Slot slot);
    void confirm(CurrencyTable::Slot slot, QAction* item);

private:
    std::array<QMenu*, 2> menus_;
    std::array<QActionGroup*, 2> groups_{};
    std::array<QAction*, 2> confirmed_{};
};

} // namespace pelkin
