#include "winbase/fullstop.h"
#include "winbase/latin1.h"

#include <gtest/gtest.h>

namespace pelkin::test {
namespace {

TEST(ErrorBoxText, EndsInAFullStopUnlessItHasOne)
{
    struct Case {
        const char* message;
        const char* text;
    };
    const Case rows[] = {
        {"'-' ist kein gültiger Fließkommawert", "'-' ist kein gültiger Fließkommawert."},
        {"done.", "done."},
        {"", ""},
        {"what!", "what!"},   // "!" lies below the full stop
        {"12 ", "12 "},
        {"x/", "x/."},
    };
    for (const Case& row : rows)
        EXPECT_EQ(withFullStop(row.message), row.text) << row.message;
}

// Menu captions and rate texts cross between Qt and the single-byte engine:
// every Latin-1 character keeps its byte, anything else turns into '?'.
TEST(SingleByteTexts, KeepLatin1AndMarkTheRest)
{
    struct Case {
        QString text;
        std::string bytes;
    };
    const Case rows[] = {
        {QStringLiteral("DEM"), "DEM"},
        {QStringLiteral("\u00c4\u00d6\u00dc"), "\xc4\xd6\xdc"},
        {QStringLiteral("1,5\u20ac"), "1,5?"},
        {QString(QChar(u'\0')) + u'1', std::string("\0" "1", 2)},
    };
    for (const Case& row : rows) {
        EXPECT_EQ(toSingleByte(row.text), row.bytes);
        if (row.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(fromSingleByte(row.bytes), row.text);
        }
    }
}

} // namespace
} // namespace pelkin::test
