#include "tests/guifixture.h"
#include "winbase/clipboardformat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <ostream>

namespace pelkin::test {
namespace {

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

struct Pasted {
    const char* name;
    QString text;
    const char* shows;
};

void PrintTo(const Pasted& row, std::ostream* out)
{
    *out << row.name;
}

class Paste : public GuiTest, public ::testing::WithParamInterface<Pasted> {};

TEST_P(Paste, TakesANumberOrShowsError)
{
    click("SpeedButton9");
    clipboard().setText(GetParam().text);
    trigger("Paste1");
    EXPECT_EQ(display(), GetParam().shows);
}

// What crosses Qt: the clipboard's text in UTF-16, cut at its NUL and to a
// length the engine can still tell apart, then in single bytes. The engine's
// own paste table holds the rest.
INSTANTIATE_TEST_SUITE_P(
    ClipboardTexts, Paste,
    ::testing::Values(
        Pasted{"PointSeparator", QStringLiteral("1.5"), "1,5 "}, Pasted{"Empty", QString(), "error "},
        Pasted{"TextEndsAtNul", QStringLiteral("12") + QChar(0) + QStringLiteral("34"), "12 "},
        Pasted{"LongTextEndsAtNul", QString(QStringLiteral("5")) + QChar(0) + QString(5000, u'x'), "5 "},
        Pasted{"EuroSign", QStringLiteral("5\u20ac"), "error "},
        Pasted{"Latin1Letter", QStringLiteral("5\u00e9"), "error "},
        Pasted{"FullwidthDigit", QStringLiteral("\uff15"), "error "},
        Pasted{"ArabicDigits", QStringLiteral("\u0661\u0662"), "error "},
        Pasted{"Megabyte", QString(1 << 20, u'7'), "error "},
        Pasted{"TenMegabytes", QString(10 << 20, u'7'), "error "},
        Pasted{"TenMegabytesAfterANumber", QStringLiteral("8") + QChar(0) + QString(10 << 20, u'x'), "8 "},
        Pasted{"SpreadsheetCell", QStringLiteral("12,50\r\n"), "12,5 "},
        // Line breaks past what Paste looks at may have more text after them:
        // such a text counts as too long, as any text of that length does.
        Pasted{"LineBreaksBeforeMoreText", QStringLiteral("12") + QString(40, u'\n') + QStringLiteral("3"),
               "error "},
        Pasted{"ManyFinalLineBreaks", QStringLiteral("12") + QString(40, u'\n'), "error "},
        Pasted{"LoneSurrogate", QString(QChar(0xd800)) + QStringLiteral("5"), "error "},
        // Each limit on both sides: 18 characters pasted, sign and separator
        // included; what the window reads of the clipboard, line breaks and all.
        Pasted{"EighteenCharacters", QStringLiteral("-12345678901234567"), "-1,23456789012346E16 "},
        Pasted{"EighteenWithASeparator", QStringLiteral("1234567890123456.7"), "1,23456789012346E15 "},
        Pasted{"NineteenCharacters", QStringLiteral("-123456789012345678"), "error "},
        Pasted{"NineteenWithASeparator", QStringLiteral("12345678901234567.8"), "error "},
        Pasted{"LineBreaksFillingWhatTheWindowReads",
               QStringLiteral("-12345678901234567") + QString(14, u'\n'), "-1,23456789012346E16 "},
        Pasted{"OneLineBreakBeyondWhatTheWindowReads",
               QStringLiteral("-12345678901234567") + QString(15, u'\n'), "error "},
        Pasted{"ShortNumberFillingWhatTheWindowReads", QStringLiteral("7") + QString(31, u'\n'), "7 "},
        Pasted{"ShortNumberBeyondWhatTheWindowReads", QStringLiteral("7") + QString(32, u'\n'), "error "},
        // The exponent's range, at its top and at the bottom of the normal numbers.
        Pasted{"LargestExponent", QStringLiteral("1,1E4932"), "1,1E4932 "},
        Pasted{"BeyondTheLargestExponent", QStringLiteral("1,2E4932"), "error "},
        Pasted{"SmallestNormalExponent", QStringLiteral("3,4E-4932"), "3,4E-4932 "},
        // Below it the number shows as 0, as a result there does.
        Pasted{"BelowTheSmallestNormalExponent", QStringLiteral("3,3E-4932"), "0 "}),
    [](const auto& row) { return std::string(row.param.name); });

// Copy puts the display text on the clipboard; pasting it back takes it as
// the engine reads any text.
struct RoundTrip {
    const char* name;
    const char* before; // buttons clicked before Copy
    const char* copied;
    const char* between; // buttons clicked between Copy and Paste
    const char* shows;
};

class CopyAndPaste : public GuiTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CopyAndPaste, PastesWhatWasCopied)
{
    click(GetParam().before);
    trigger("Copy1");
    EXPECT_EQ(clipboard().text(), GetParam().copied);
    click(GetParam().between);
    trigger("Paste1");
    EXPECT_EQ(display(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, CopyAndPaste,
    ::testing::Values(
        RoundTrip{"Number", "SpeedButton1 SpeedButton2 btncomma SpeedButton5", "12,5 ", "btnclear", "12,5 "},
        RoundTrip{"Error", "SpeedButton1 btndivide btnce btnequals", "error ", "SpeedButton3", "error "},
        // 22 characters with the blank: more than a pasted number may have.
        RoundTrip{
            "LongDisplay",
            "SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 "
            "SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 "
            "SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 round",
            "999999999999999999,00 ", "", "error "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(GuiTest, PastedNumberIsTheSecondOperand)
{
    click("SpeedButton5 btnplus");
    clipboard().setText(QStringLiteral("3"));
    trigger("Paste1");
    click("btnequals");
    EXPECT_EQ(display(), "8 ");
}

// A result is written to fit the display's 21 characters: one that needs 22
// gives way in its digits, never in its exponent.
struct Operand {
    const char* name;
    const char* before;
    const char* pasted;
    const char* after;
    const char* shows;
};

void PrintTo(const Operand& row, std::ostream* out)
{
    *out << row.name;
}

class PastedOperand : public GuiTest, public ::testing::WithParamInterface<Operand> {};

TEST_P(PastedOperand, GivesTheLongestResultsWhole)
{
    const Operand& row = GetParam();
    click(row.before);
    clipboard().setText(QString::fromLatin1(row.pasted));
    pressKey(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    click(row.after);
    EXPECT_EQ(display(), row.shows);
}

// 1,23456789012346 divided by a pasted 1E100, and its negative.
INSTANTIATE_TEST_SUITE_P(
    Results, PastedOperand,
    ::testing::Values(
        Operand{"TwentyOneCharactersStayWhole",
                "SpeedButton1 btncomma SpeedButton2 SpeedButton3 SpeedButton4 SpeedButton5 SpeedButton6 "
                "SpeedButton7 SpeedButton8 SpeedButton9 SpeedButton0 SpeedButton1 SpeedButton2 SpeedButton3 "
                "SpeedButton4 SpeedButton6 btndivide",
                "1E100", "btnequals", "1,23456789012346E-100 "},
        Operand{"TwentyTwoGiveWayInTheirDigits",
                "SpeedButton1 btncomma SpeedButton2 SpeedButton3 SpeedButton4 SpeedButton5 SpeedButton6 "
                "SpeedButton7 SpeedButton8 SpeedButton9 SpeedButton0 SpeedButton1 SpeedButton2 SpeedButton3 "
                "SpeedButton4 SpeedButton6 btnneg btndivide",
                "1E100", "btnequals", "-1,2345678901235E-100 "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(GuiTest, PasteUnderPointLocaleTakesEitherSeparator)
{
    separator = '.';
    for (const char* text : {"1.5", "1,5"}) {
        clipboard().setText(QString::fromLatin1(text));
        trigger("Paste1");
        EXPECT_EQ(display(), "1.5 ");
    }
}

struct NoText {
    const char* name;
    std::function<QMimeData*()> content;
};

class PasteWithoutText : public GuiTest, public ::testing::WithParamInterface<NoText> {};

TEST_P(PasteWithoutText, ChangesNothing)
{
    click("SpeedButton5 btnplus SpeedButton2");
    if (QMimeData* content = GetParam().content())
        clipboard().setMimeData(content);
    else
        clipboard().clear();
    trigger("Paste1");
    EXPECT_EQ(display(), "2 ");
    click("SpeedButton1 btnequals");
    EXPECT_EQ(display(), "26 ");
}

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteWithoutText,
                         ::testing::Values(NoText{"Cleared", [] { return static_cast<QMimeData*>(nullptr); }},
                                           NoText{"ImageOnly",
                                                  [] {
                                                      auto* data = new QMimeData;
                                                      QImage image(8, 8, QImage::Format_RGB32);
                                                      image.fill(Qt::green);
                                                      data->setImageData(image);
                                                      return data;
                                                  }},
                                           NoText{"OtherFormatOnly",
                                                  [] {
                                                      auto* data = new QMimeData;
                                                      data->setData(QStringLiteral("application/x-other"),
                                                                    "42");
                                                      return data;
                                                  }}),
                         [](const auto& row) { return std::string(row.param.name); });

// Clipboards as other programs leave them: what reaches the engine is text or
// nothing, and a pasted text that is no number shows "error ".
struct Foreign {
    const char* name;
    std::function<QMimeData*()> content;
    const char* shows;
};

class PasteForeignClipboard : public GuiTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(PasteForeignClipboard, ShowsANumberOrError)
{
    click("SpeedButton9");
    clipboard().setMimeData(GetParam().content());
    trigger("Paste1");
    EXPECT_EQ(display(), GetParam().shows);
    EXPECT_TRUE(takeErrorBoxes().isEmpty());
    // The window goes on working.
    click("btnclear SpeedButton2 btnplus SpeedButton3 btnequals");
    EXPECT_EQ(display(), "5 ");
}

QMimeData* plainText(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), bytes);
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    Clipboards, PasteForeignClipboard,
    ::testing::Values(Foreign{"InvalidUtf8",
                              [] {
                                  return plainText("\xff\xfe"
                                                   "12");
                              },
                              "error "},
                      Foreign{"TruncatedUtf8", [] { return plainText("1\xc3"); }, "error "},
                      Foreign{"NulBytes",
                              [] {
                                  return plainText(QByteArray("3\0"
                                                              "4",
                                                              3));
                              },
                              "3 "},
                      Foreign{"OnlyNulBytes", [] { return plainText(QByteArray(16, '\0')); }, "error "},
                      Foreign{"FileUrls",
                              [] {
                                  auto* data = new QMimeData;
                                  data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                                                 QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
                                  return data;
                              },
                              "9 "},
                      Foreign{"NumberWithImage",
                              [] {
                                  auto* data = plainText("42");
                                  QImage image(4, 4, QImage::Format_RGB32);
                                  image.fill(Qt::red);
                                  data->setImageData(image);
                                  return data;
                              },
                              "42 "}),
    [](const auto& row) { return std::string(row.param.name); });

// A reader stops after what the first `enough` characters need; those must
// come out as from the whole text, whatever bytes the owner sends, since
// Paste and the rate field look no further.
struct OwnerBytes {
    const char* name;
    SelectionFormat format;
    QByteArray bytes;
};

TEST(ClipboardTextCut, KeepsTheFirstCharactersOfEveryText)
{
    const QByteArray euros = QByteArray("\xe2\x82\xac").repeated(60);
    const QByteArray nuls(200, '\0');
    const OwnerBytes rows[] = {
        {"Digits", SelectionFormat::utf8, QByteArray(300, '7')},
        {"ThreeByteCharacters", SelectionFormat::utf8Mime, euros},
        {"ThreeByteCharactersOffByOne", SelectionFormat::utf8Mime, "1" + euros},
        {"SurrogatePairs", SelectionFormat::utf8, QByteArray("\xf0\x9f\x98\x80").repeated(60)},
        {"InvalidBytes", SelectionFormat::plainMime, QByteArray("\xff\xfe\x80").repeated(60)},
        {"Overlong", SelectionFormat::utf8, QByteArray("\xf0\x80\x80\x80").repeated(60)},
        {"BeyondUnicode", SelectionFormat::utf8, QByteArray("\xf4\x90\x80\x80").repeated(60)},
        {"EncodedSurrogates", SelectionFormat::utf8, QByteArray("\xed\xa0\x80").repeated(60)},
        {"TruncatedSequences", SelectionFormat::utf8, QByteArray("5\xe2\x82").repeated(60)},
        {"MixedWidths", SelectionFormat::utf8,
         QByteArray("1\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80").repeated(30)},
        // A cut just behind a NUL is no C string's end: the NUL stays.
        {"NulsAfterANumber", SelectionFormat::utf8, "8" + nuls},
        {"Latin1NulsAfterANumber", SelectionFormat::latin1, "8" + nuls},
        {"Latin1", SelectionFormat::latin1, QByteArray("5\xe9").repeated(100)},
        {"LineBreaks", SelectionFormat::plainMime, QByteArray("1\r\n").repeated(100)},
    };
    for (const OwnerBytes& row : rows) {
        const QString whole = selectionText(row.format, row.bytes);
        for (const qsizetype enough : {0, 1, 2, 3, 19, 22, 33}) {
            const qsizetype read = selectionBytesFor(row.format, enough);
            const bool cut = read < row.bytes.size();
            EXPECT_EQ(selectionText(row.format, row.bytes.left(read), cut).left(enough), whole.left(enough))
                << row.name << ", " << enough << " characters from " << read << " bytes";
        }
    }
}

} // namespace
} // namespace pelkin::test
