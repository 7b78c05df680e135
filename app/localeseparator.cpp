/*
 * Narrows the system's decimal point to a char: one unit from 0x21 to 0x7e, else '.'.
 */
#include "app/localeseparator.h"

#include <QLocale>

namespace pelkin {

char localeSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > u' ' && point[0].unicode() < 0x7f)
        return static_cast<char>(point[0].unicode());
    return '.';
}

} // namespace pelkin
