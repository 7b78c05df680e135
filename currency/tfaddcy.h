#pragma once

#include "calc/calculator.h"
#include "currency/currencyrows.h"

#include <QDialog>

namespace pelkin {

// The add-currency dialog: a rate per euro and a three-letter symbol.
class Tfaddcy : public QDialog {
    Q_OBJECT
public:
    Tfaddcy(CurrencyRows& rows, SeparatorSource separator, QWidget* parent = nullptr);

private:
    CurrencyRows& rows_;
    SeparatorSource separator_;
};

} // namespace pelkin
