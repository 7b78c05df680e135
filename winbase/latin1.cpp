/*
 * Converts by length rather than up to a NUL, so an inner NUL survives both ways.
 */
#include "winbase/latin1.h"

namespace pelkin {

QString fromSingleByte(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toSingleByte(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace pelkin
