#include "tests/guifixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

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

class Paste : public GuiTest, public ::testing::WithParamInterface<Pasted> {};

TEST_P(Paste, TakesANumberOrShowsError)
{
    click("SpeedButton9");
    clipboard().setText(GetParam().text);
    trigger("Paste1");
    EXPECT_EQ(display(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(ClipboardTexts, Paste, ::testing::Values(
    Pasted{"PointSeparator", QStringLiteral("1.5"), "1,5 "},
    Pasted{"CommaSeparator", QStringLiteral("1,5"), "1,5 "},
    Pasted{"NeverAThousandsMark", QStringLiteral("1.234"), "1,234 "},
    Pasted{"TwoSeparators", QStringLiteral("1.234,56"), "error "},
    Pasted{"Blanks", QStringLiteral("  42 "), "42 "},
    Pasted{"LineBreak", QStringLiteral("42\n"), "error "},
    Pasted{"WindowsLineBreak", QStringLiteral("42\r\n"), "error "},
    Pasted{"Tab", QStringLiteral("4\t2"), "error "},
    Pasted{"LeadingZeros", QStringLiteral("007"), "7 "},
    Pasted{"Exponent", QStringLiteral("1e3"), "1000 "},
    Pasted{"TrailingZero", QStringLiteral("-0,50"), "-0,5 "},
    Pasted{"EighteenDigits", QStringLiteral("123456789012345678"), "1,23456789012346E17 "},
    Pasted{"NineteenCharacters", QStringLiteral("1234567890123456789"), "error "},
    Pasted{"Empty", QString(), "error "},
    Pasted{"ErrorText", QStringLiteral("error "), "error "},
    Pasted{"TextEndsAtNul", QStringLiteral("12") + QChar(0) + QStringLiteral("34"), "12 "},
    Pasted{"LongTextEndsAtNul", QString(QStringLiteral("5")) + QChar(0) + QString(5000, u'x'), "5 "},
    Pasted{"EuroSign", QStringLiteral("5\u20ac"), "error "},
    Pasted{"Latin1Letter", QStringLiteral("5\u00e9"), "error "},
    Pasted{"FullwidthDigit", QStringLiteral("\uff15"), "error "},
    Pasted{"ArabicDigits", QStringLiteral("\u0661\u0662"), "error "},
    Pasted{"Megabyte", QString(1 << 20, u'7'), "error "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiTest, CopyPutsTheDisplayTextAndPastesBack)
{
    click("SpeedButton1 SpeedButton2 btncomma SpeedButton5");
    trigger("Copy1");
    EXPECT_EQ(clipboard().text(), "12,5 ");
    click("btnclear");
    trigger("Paste1");
    EXPECT_EQ(display(), "12,5 ");
}

TEST_F(GuiTest, CopyAfterAnErrorPastesTheErrorBack)
{
    click("SpeedButton1 btndivide btnce btnequals");
    trigger("Copy1");
    EXPECT_EQ(clipboard().text(), "error ");
    click("SpeedButton3");
    trigger("Paste1");
    EXPECT_EQ(display(), "error ");
}

TEST_F(GuiTest, LongDisplayCopiesButDoesNotPasteBack)
{
    click("SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 "
          "SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 SpeedButton9 "
          "SpeedButton9 SpeedButton9 round");
    trigger("Copy1");
    EXPECT_EQ(clipboard().text(), "999999999999999999,00 ");
    trigger("Paste1");
    EXPECT_EQ(display(), "error ");
}

TEST_F(GuiTest, PastedNumberIsTheSecondOperand)
{
    click("SpeedButton5 btnplus");
    clipboard().setText(QStringLiteral("3"));
    trigger("Paste1");
    click("btnequals");
    EXPECT_EQ(display(), "8 ");
}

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

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteWithoutText, ::testing::Values(
    NoText{"Cleared", [] { return static_cast<QMimeData*>(nullptr); }},
    NoText{"ImageOnly", [] {
        auto* data = new QMimeData;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        data->setImageData(image);
        return data;
    }},
    NoText{"OtherFormatOnly", [] {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/x-other"), "42");
        return data;
    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pelkin::test
