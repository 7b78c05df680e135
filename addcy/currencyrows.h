#pragma once

class QObject;
class QString;

namespace pelkin {

// What the add-currency dialog needs of the main window: one more row in the
// table, mirrored in both currency menus. The new menu items belong to `owner`.
class CurrencyRows {
public:
    virtual void appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner) = 0;

protected:
    virtual ~CurrencyRows() = default;
};

} // namespace pelkin
