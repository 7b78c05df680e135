#include "winbase/fullstop.h"
#include "winbase/latin1.h"
#include "winbase/textroom.h"
#include "winbase/x11selection.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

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
        {"what!", "what!"}, // "!" lies below the full stop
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
        {QString(QChar(u'\0')) + u'1',
         std::string("\0"
                     "1",
                     2)},
    };
    for (const Case& row : rows) {
        EXPECT_EQ(toSingleByte(row.text), row.bytes);
        if (row.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(fromSingleByte(row.bytes), row.text);
        }
    }
}

// Texts as X clipboard owners deliver them: the format decides the encoding,
// a C string's closing NUL is dropped, and files come as one
// readable address a line.
TEST(SelectionTexts, DecodeAsTheirFormatSays)
{
    struct Case {
        const char* name;
        SelectionFormat format;
        QByteArray bytes;
        QString text;
    };
    const Case rows[] = {
        {"Utf8", SelectionFormat::utf8, "5\xc3\xa9", QStringLiteral("5\u00e9")},
        {"Latin1", SelectionFormat::latin1, "5\xe9", QStringLiteral("5\u00e9")},
        {"PlainMimeIsUtf8", SelectionFormat::plainMime, "\xe2\x82\xac", QStringLiteral("\u20ac")},
        {"ClosingNul", SelectionFormat::utf8, QByteArray("42\0", 3), QStringLiteral("42")},
        {"InnerNulStays", SelectionFormat::latin1,
         QByteArray("4\0"
                    "2",
                    3),
         QStringLiteral("4") + QChar(0) + u'2'},
        {"OnlyOneClosingNul", SelectionFormat::utf8Mime, QByteArray("7\0\0", 3),
         QStringLiteral("7") + QChar(0)},
        {"Empty", SelectionFormat::utf8, QByteArray(), QString()},
        {"Files", SelectionFormat::fileAddresses,
         "# from a file manager\r\nfile:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n",
         QStringLiteral("file:///tmp/a b.txt\nfile:///tmp/c.txt")},
    };
    for (const Case& row : rows)
        EXPECT_EQ(selectionText(row.format, row.bytes), row.text) << row.name;
}

// A form drawn for a small font: a panel holding a label, one below it and a
// plain part beside it, and a button under the panel.
struct SmallForm {
    explicit SmallForm(int textPixels)
    {
        form.resize(200, 100);
        panel->setGeometry(0, 0, 200, 60);
        QFont font = form.font();
        font.setPixelSize(textPixels);
        form.setFont(font);
        top->setGeometry(10, 10, 80, 13);
        beside->setGeometry(100, 10, 80, 30);
        below->setGeometry(10, 30, 80, 13);
        button->setGeometry(10, 70, 80, 25);
    }
    QWidget form;
    QFrame* panel = new QFrame(&form);
    QLabel* top = new QLabel(QStringLiteral("Regulation"), panel);
    QWidget* beside = new QWidget(panel);
    QLabel* below = new QLabel(QStringLiteral("example.org"), panel);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &form);
};

TEST(RoomForText, TallerTextGrowsItsLabelAndMovesWhatLiesBelow)
{
    SmallForm drawn(9);
    ASSERT_LE(drawn.top->sizeHint().height(), 13) << "the small font must fit as drawn";
    makeRoomForText(drawn.form);
    EXPECT_EQ(drawn.form.size(), QSize(200, 100));
    EXPECT_EQ(drawn.below->geometry(), QRect(10, 30, 80, 13));

    SmallForm large(30);
    const int extra = large.top->sizeHint().height() - 13;
    ASSERT_GT(extra, 0);
    makeRoomForText(large.form);
    EXPECT_EQ(large.top->geometry(), QRect(10, 10, 80, 13 + extra));
    EXPECT_EQ(large.beside->geometry(), QRect(100, 10, 80, 30)) << "beside it, not below";
    // The lower label keeps its gap to the upper one, and grows itself.
    EXPECT_EQ(large.below->y(), 30 + extra);
    EXPECT_GE(large.below->height(), large.below->sizeHint().height());
    const int grown = large.below->geometry().bottom() - QRect(10, 30, 80, 13).bottom();
    EXPECT_EQ(large.panel->height(), 60 + grown);
    EXPECT_EQ(large.button->y(), 70 + grown);
    // A style that pads buttons more (Breeze) grows the button too.
    EXPECT_EQ(large.form.height(), 100 + grown + large.button->height() - 25);
}

} // namespace
} // namespace pelkin::test
