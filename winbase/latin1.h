#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace pelkin {

// The engine and the currency table keep single-byte (Latin-1) texts; these two
// are the only crossings between them and Qt's strings. A character outside
// Latin-1 becomes '?', which no number or symbol accepts.
QString fromSingleByte(std::string_view text);
std::string toSingleByte(const QString& text);

} // namespace pelkin
