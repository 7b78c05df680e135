/*
 * Builds the add-currency dialog over the caller's rows, which must outlive it.
 */
#include "currency/tfaddcy.h"

namespace pelkin {

Tfaddcy::Tfaddcy(CurrencyRows& rows, SeparatorSource separator, QWidget* parent)
    : QDialog(parent)
    , rows_(rows)
    , separator_(std::move(separator))
{
}

} // namespace pelkin
