#include "app/contrast.h"
#include "app/keytable.h"
#include "tests/guifixture.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMenuBar>
#include <QPalette>
#include <QStyleOptionButton>

#include <algorithm>
#include <tuple>
#include <utility>

namespace pelkin::test {
namespace {

struct Contrast {
    QColor a;
    QColor b;
    double ratio;
};

class ContrastRatio : public ::testing::TestWithParam<Contrast> {};

TEST_P(ContrastRatio, FollowsWcag)
{
    EXPECT_NEAR(contrastRatio(GetParam().a, GetParam().b), GetParam().ratio, 0.01);
    EXPECT_NEAR(contrastRatio(GetParam().b, GetParam().a), GetParam().ratio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(KnownPairs, ContrastRatio,
                         ::testing::Values(Contrast{Qt::black, Qt::white, 21.0},
                                           Contrast{Qt::blue, Qt::white, 8.59},
                                           Contrast{Qt::blue, QColor(53, 53, 53), 1.43},
                                           Contrast{QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                                           Contrast{Qt::red, Qt::red, 1.0}));

TEST(LegibleOn, ReachesTheMinimumWithTheLeastChange)
{
    for (const QColor background : {QColor(53, 53, 53), QColor(0x31, 0x36, 0x3b), QColor(Qt::black),
                                    QColor(Qt::white), QColor(0x80, 0x80, 0x80)}) {
        const QColor legible = legibleOn(Qt::blue, background, 4.5);
        EXPECT_GE(contrastRatio(legible, background), 4.5) << background.name().toStdString();
    }
    EXPECT_EQ(legibleOn(Qt::blue, Qt::white, 4.5), QColor(Qt::blue)) << "already legible stays";
    // One step less of the blend would fall short.
    const QColor dark(53, 53, 53);
    const QColor legible = legibleOn(Qt::blue, dark, 4.5);
    EXPECT_LT(
        contrastRatio(QColor::fromRgbF(legible.redF() - 1.0F / 64, legible.greenF() - 1.0F / 64, 1.0F), dark),
        4.5);
}

QPalette darkPalette(QColor window, QColor button, QColor text)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, window.darker(150));
    return palette;
}

struct Measured {
    QColor key;
    QColor caption;
    double contrast;
};

// The commonest colour of a part of an image.
QColor commonest(const QImage& image, const QRect& part)
{
    QHash<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > count)
            std::tie(most, count) = std::pair(it.key(), it.value());
    return QColor(most);
}

// The display's colours: its commonest pixel, the black it stands on, and the
// colour it paints its caption in.
Measured measureDisplay(QWidget* display)
{
    const QImage image = display->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ground = commonest(image, image.rect());
    const QColor caption = display->palette().color(display->foregroundRole());
    return {ground, caption, contrastRatio(caption, ground)};
}

// The colour a glyph is drawn in: its fully covered pixels, where no edge
// blends it with what lies under it.
QColor glyphColour(const QAbstractButton* key)
{
    const QIcon::Mode mode = key->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QImage glyph = key->icon()
                             .pixmap(key->iconSize(), key->devicePixelRatioF(), mode)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255)
                ++counts[glyph.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? QColor() : QColor(most.key());
}

// A key's colours: its caption's as the style is handed it, the key's own
// palette for a text and the glyph's fill for a glyph, and its ground where the
// caption stands out most from the bare key drawn under it. Read from the drawn
// letters, a thin face would measure paler than the colour it was given.
Measured measureKey(QAbstractButton* key)
{
    const QImage captioned = key->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = key->text();
    const QIcon icon = key->icon();
    key->setText(QString());
    key->setIcon(QIcon());
    const QImage bare = key->grab().toImage().convertToFormat(QImage::Format_RGB32);
    key->setText(text);
    key->setIcon(icon);
    QColor caption = text.isEmpty() ? glyphColour(key) : QColor();
    if (!text.isEmpty()) {
        QStyleOptionButton face;
        face.initFrom(key);
        caption = face.palette.color(QPalette::ButtonText);
    }
    Measured measured{QColor(bare.pixel(bare.width() / 2, bare.height() / 2)), caption, 1.0};
    for (int y = 0; y < captioned.height(); ++y)
        for (int x = 0; x < captioned.width(); ++x) {
            const QColor under(bare.pixel(x, y));
            if (captioned.pixel(x, y) == bare.pixel(x, y))
                continue;
            if (const double ratio = contrastRatio(caption, under); ratio > measured.contrast)
                measured = {under, caption, ratio};
        }
    return measured;
}

// Equal to the eye: antialiasing may leave a channel a few steps off.
bool sameColour(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
        std::abs(a.blue() - b.blue()) <= 8;
}

struct Theme {
    const char* name;
    QPalette palette;
};

class KeyCaptions : public GuiTest, public ::testing::WithParamInterface<Theme> {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QApplication::setPalette(GetParam().palette);
        GuiTest::SetUp();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        QApplication::setPalette(saved_);
    }

    QList<QAbstractButton*> keys() const { return find("Panel2")->findChildren<QAbstractButton*>(); }

private:
    QPalette saved_;
};

TEST_P(KeyCaptions, EveryCaptionStandsAtLeastFourAndAHalfToOneOnADarkPalette)
{
    ASSERT_TRUE(isDarkPalette(QApplication::palette()));
    ASSERT_FALSE(find("btnmr")->isEnabled());
    double dimmestEnabled = 21;
    for (QAbstractButton* key : keys()) {
        const Measured seen = measureKey(key);
        EXPECT_GE(seen.contrast, 4.5)
            << key->objectName().toStdString() << ": " << seen.caption.name().toStdString() << " on "
            << seen.key.name().toStdString();
        if (key->isEnabled())
            dimmestEnabled = std::min(dimmestEnabled, seen.contrast);
    }
    // Disabled MR: readable, yet a grey plainly dimmer than every enabled caption.
    const Measured mr = measureKey(find<QAbstractButton>("btnmr"));
    EXPECT_EQ(mr.caption.hslSaturation(), 0) << mr.caption.name().toStdString();
    EXPECT_GE(dimmestEnabled / mr.contrast, 1.25);

    const Measured display = measureDisplay(find("display1"));
    EXPECT_PRED2(sameColour, display.key, QColor(Qt::black));
    EXPECT_PRED2(sameColour, display.caption, QColor(Qt::green));
}

INSTANTIATE_TEST_SUITE_P(
    DarkThemes, KeyCaptions,
    ::testing::Values(
        Theme{"FusionDark", darkPalette(QColor(53, 53, 53), QColor(53, 53, 53), Qt::white)},
        Theme{"BreezeDark",
              darkPalette(QColor(0x20, 0x23, 0x26), QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc))},
        Theme{"Black", darkPalette(Qt::black, QColor(0x1e, 0x1e, 0x1e), QColor(0xdd, 0xdd, 0xdd))}),
    [](const auto& row) { return std::string(row.param.name); });

// The blue keys' coding is their hue: on a dark key a blue caption must stay
// blue, not a bluish white beside the digits' white.
TEST_P(KeyCaptions, FunctionKeysKeepABlueHueBesideTheDigits)
{
    for (const char* blue : {"btnmc", "btndivide", "btnce", "btnclear", "btnequals", "dmeuro", "round"}) {
        const QColor ink = measureKey(find<QAbstractButton>(blue)).caption.toHsv();
        EXPECT_GE(ink.hsvHueF() * 360, 190) << blue << ' ' << ink.name().toStdString();
        EXPECT_LE(ink.hsvHueF() * 360, 250) << blue << ' ' << ink.name().toStdString();
        EXPECT_GE(ink.hsvSaturationF(), 0.3) << blue << ' ' << ink.name().toStdString();
    }
    for (const char* digit : {"SpeedButton1", "SpeedButton5", "SpeedButton0"}) {
        const QColor ink = measureKey(find<QAbstractButton>(digit)).caption.toHsv();
        EXPECT_LT(ink.hsvSaturationF(), 0.1) << digit << ' ' << ink.name().toStdString();
    }
}

class LightKeyCaptions : public KeyCaptions {};

TEST_P(LightKeyCaptions, KeepTheFacesColours)
{
    ASSERT_FALSE(isDarkPalette(QApplication::palette()));
    const QPalette palette = QApplication::palette();
    // Each key draws the face its row gives it, pure blue or the palette's own
    // text colour, and every key that is off the same dimmed grey.
    for (const KeyControl& control : keyControls()) {
        auto* key = control.face ? find<QAbstractButton>(control.name) : nullptr;
        if (!key)
            continue;
        const QColor ink = measureKey(key).caption;
        if (!key->isEnabled()) {
            EXPECT_PRED2(sameColour, ink, palette.color(QPalette::Mid)) << control.name;
        } else if (control.glyph) {
            EXPECT_GT(ink.blue(), 2 * std::max(ink.red(), ink.green()))
                << control.name << ' ' << ink.name().toStdString();
        } else if (*control.face != Face::window) {
            EXPECT_PRED2(sameColour, ink, QColor(Qt::blue)) << control.name;
        } else {
            EXPECT_PRED2(sameColour, ink, palette.color(QPalette::ButtonText))
                << control.name << ' ' << ink.name().toStdString();
        }
    }
    // Blue marks a function key: the digits are in the palette's own text colour.
    for (const char* digit : {"SpeedButton0", "SpeedButton1", "SpeedButton5", "SpeedButton9"})
        EXPECT_PRED2(sameColour, measureKey(find<QAbstractButton>(digit)).caption,
                     palette.color(QPalette::ButtonText))
            << digit;

    const Measured display = measureDisplay(find("display1"));
    EXPECT_PRED2(sameColour, display.key, QColor(Qt::black));
    EXPECT_PRED2(sameColour, display.caption, QColor(Qt::green));
}

INSTANTIATE_TEST_SUITE_P(LightThemes, LightKeyCaptions,
                         ::testing::Values(Theme{"Default", QPalette(QColor(0xef, 0xef, 0xef))},
                                           Theme{"White", QPalette(Qt::white, Qt::white)}),
                         [](const auto& row) { return std::string(row.param.name); });

class MenuBarHighlight : public KeyCaptions {};

// Entered from the keyboard, the bar marks its item at 3:1 or more against the
// next one; before that the two look alike.
TEST_P(MenuBarHighlight, MarksTheKeyboardItem)
{
    auto* bar = find<QMenuBar>("MainMenu1");
    const QRect exit = bar->actionGeometry(find<QAction>("Exit1"));
    const QRect paste = bar->actionGeometry(find<QAction>("Paste1"));
    const QImage before = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(commonest(before, exit), commonest(before, paste));
    pressKey(Qt::Key_F10, QString());
    ASSERT_EQ(bar->activeAction(), find<QAction>("Exit1"));
    const QImage during = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor marked = commonest(during, exit);
    const QColor next = commonest(during, paste);
    EXPECT_GE(contrastRatio(marked, next), 3.0)
        << marked.name().toStdString() << " beside " << next.name().toStdString();
    pressKey(Qt::Key_Escape, QStringLiteral("\x1b"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryTheme, MenuBarHighlight,
    ::testing::Values(
        Theme{"Default", QPalette(QColor(0xef, 0xef, 0xef))}, Theme{"White", QPalette(Qt::white, Qt::white)},
        Theme{"FusionDark", darkPalette(QColor(53, 53, 53), QColor(53, 53, 53), Qt::white)},
        Theme{"BreezeDark",
              darkPalette(QColor(0x20, 0x23, 0x26), QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc))},
        Theme{"Black", darkPalette(Qt::black, QColor(0x1e, 0x1e, 0x1e), QColor(0xdd, 0xdd, 0xdd))}),
    [](const auto& row) { return std::string(row.param.name); });

// Vector glyphs fill every device pixel at any scale; a 16-pixel bitmap would
// come back 16 pixels wide and be stretched, blurred, by the button.
TEST_F(GuiTest, GlyphsAreDrawnAtEveryScale)
{
    for (const char* name : {"btnsquareroot", "backspace"}) {
        const QIcon icon = find<QAbstractButton>(name)->icon();
        for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
            const QImage image = icon.pixmap(QSize(16, 16), scale).toImage();
            EXPECT_EQ(image.size(), QSize(qRound(16 * scale), qRound(16 * scale))) << name << " at " << scale;
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) == 255;
            // Stroke area grows with the square of the scale.
            EXPECT_GE(inked, qRound(12 * scale * scale)) << name << " at " << scale;
        }
    }
}

} // namespace
} // namespace pelkin::test
