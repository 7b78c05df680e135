/*
 * Checks the main window as a whole: its start state, menus, size and place, how its controls are
 * drawn, its icon, and what each button and menu item does. Layout tests run once per desktop
 * font, which is set before the window is built, and measure real geometry, font metrics or
 * painted pixels. Behaviour tests click controls by object name and read the display. The icon
 * tests work on the shipped icon without a window, and the last tests run the event loop or a
 * modal box.
 */
#include "app/displaypanel.h"
#include "app/keytable.h"
#include "app/windowicon.h"
#include "tests/desktopfonts.h"
#include "tests/guifixture.h"
#include "winbase/placement.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace pelkin::test {
namespace {

// The parameter is the decimal separator the window is opened with.
class StartState : public GuiTest, public ::testing::WithParamInterface<char> {};

TEST_P(StartState, ShowsResetCalculatorAndStartingCurrencies)
{
    openWindow(GetParam());
    EXPECT_EQ(window->windowTitle(), "Pelkin V 1.2 - calculator with conversion");
    EXPECT_EQ(display(), "0 ");
    EXPECT_FALSE(find<QPushButton>("btnmr")->isEnabled());
    EXPECT_EQ(find<QPushButton>("btncomma")->text(), QString(QLatin1Char(GetParam())));
    EXPECT_EQ(find<QPushButton>("dmeuro")->text(), "DEM => EUR");
    EXPECT_EQ(find<QPushButton>("eurodm")->text(), "EUR => DEM");
    EXPECT_EQ(checkedItems(find<QMenu>("currency1")), QStringList{"DEM1"});
    EXPECT_EQ(checkedItems(find<QMenu>("currency2")), QStringList{"EUR2"});
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, StartState, ::testing::Values(',', '.'));

TEST_F(GuiTest, CommaCaptionKeepsTheSeparatorOfCreation)
{
    // The window is already open, so only what its separator source returns changes. The key keeps
    // the "," it was given at creation but now types a point, hence "1.5 ".
    separator = '.';
    click("SpeedButton1 btncomma SpeedButton5");
    EXPECT_EQ(find<QPushButton>("btncomma")->text(), ",");
    EXPECT_EQ(display(), "1.5 ");
}

TEST_F(GuiTest, MenuBarHoldsSevenItemsInOrderAndAllFit)
{
    auto* bar = find<QMenuBar>("MainMenu1");
    QStringList texts;
    for (QAction* item : bar->actions())
        texts << item->text();
    EXPECT_EQ(texts,
              (QStringList{"E&xit", "Paste", "Copy", "currency 1", "currency 2", "&Add currency", "&About"}));
    for (QAction* item : bar->actions())
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(item))) << item->text().toStdString();
    // QMenuBar moves items that do not fit behind an extension button with this internal name. The
    // button may not exist at all, so a null result passes too.
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    EXPECT_EQ(find<QAction>("Paste1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(find<QAction>("Copy1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
}

TEST_F(GuiTest, CurrencyMenusListTheTwelveRowsAsExclusiveGroups)
{
    const QStringList symbols{"ATS", "BEF", "DEM", "ESP", "EUR", "FIM",
                              "FRF", "IEP", "ITL", "LUF", "NLG", "PTE"};
    for (const char* suffix : {"1", "2"}) {
        QMenu* menu = find<QMenu>(suffix[0] == '1' ? "currency1" : "currency2");
        QStringList texts, names;
        // The currency rows come first in the menu; first(12) needs at least that many actions.
        for (QAction* item : menu->actions().first(12)) {
            texts << item->text();
            names << item->objectName();
            EXPECT_TRUE(item->isCheckable());
            ASSERT_TRUE(item->actionGroup());
            // Under this policy a click on the checked row does not uncheck it, so a menu with a
            // chosen currency keeps one.
            EXPECT_EQ(item->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        }
        EXPECT_EQ(texts, symbols);
        QStringList expectedNames;
        // The suffix keeps the two menus apart, "DEM1" and "DEM2", so a search by object name
        // finds one action only.
        for (const QString& symbol : symbols)
            expectedNames << symbol + QLatin1String(suffix);
        EXPECT_EQ(names, expectedNames);
    }
}

TEST_F(GuiTest, WindowHasFixedSizeAndNoMaximiseButton)
{
    // Equal limits leave no room to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Runs a test once for each desktop font. The font is set before the window is built, so the
// layout is worked out with it, and restored only when the window is gone.
class MainWindowInDesktopFonts : public GuiTest, public ::testing::WithParamInterface<DesktopFont> {
protected:
    void SetUp() override
    {
        // A non-empty answer says what is missing. The test is then skipped before a window
        // exists; TearDown still runs, and resetting its empty pointers does nothing.
        if (const std::string missing = font_.set(GetParam()); !missing.empty())
            GTEST_SKIP() << missing;
        GuiTest::SetUp();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        font_.restore();
    }

private:
    DesktopFontScope font_;
};

INSTANTIATE_TEST_SUITE_P(DesktopFonts, MainWindowInDesktopFonts, everyDesktopFont(), desktopFontName);

// In DejaVu Sans, whose metrics the form was drawn for, the face keeps its size.
TEST_F(GuiTest, KeepsItsDrawnSizeInDejaVu)
{
    DesktopFontScope font;
    if (const std::string missing = font.set({desktopFamilies[0], drawnSize}); !missing.empty())
        GTEST_SKIP() << missing;
    // SetUp built its window before the font was set, so the window is built again to be laid out
    // in this one.
    openWindow(separator);
    EXPECT_EQ(window->centralWidget()->size(), QSize(367, 230));
    EXPECT_EQ(find("display1")->geometry(), QRect(0, 0, 367, 50));
    // Display and panel meet without a gap: 50 and 180 pixels make up the 230 of the central
    // widget.
    EXPECT_EQ(find("Panel2")->geometry(), QRect(0, 50, 367, 180));
}

// The display above the keys, each key whole inside the panel and clear of the
// others, and each caption inside its key; the display's caption whole.
TEST_P(MainWindowInDesktopFonts, EveryControlIsDrawnWholeWithItsCaption)
{
    const QWidget* readout = find("display1");
    const QWidget* panel = find("Panel2");
    ASSERT_TRUE(readout);
    ASSERT_TRUE(panel);
    const QRect central = window->centralWidget()->rect();
    EXPECT_TRUE(central.contains(readout->geometry()));
    EXPECT_TRUE(central.contains(panel->geometry()));
    // QRect's bottom is the last row inside, top + height - 1. A display of 50 rows from 0 ends at
    // 49, so a panel that starts at 50 passes.
    EXPECT_LT(readout->geometry().bottom(), panel->geometry().top());
    EXPECT_GE(readout->height(), readout->sizeHint().height());

    const QList<QPushButton*> keys = panel->findChildren<QPushButton*>();
    ASSERT_FALSE(keys.isEmpty());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QPushButton* key = keys[i];
        const std::string name = key->objectName().toStdString();
        EXPECT_TRUE(key->isVisible()) << name;
        EXPECT_TRUE(panel->rect().contains(key->geometry())) << name;
        // Comparing with the earlier keys only takes each pair once and no key with itself.
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_FALSE(key->geometry().intersects(keys[j]->geometry()))
                << name << " over " << keys[j]->objectName().toStdString();
        // initFrom copies only what every widget has, such as state, rectangle and font. Caption
        // and icon are filled in by hand, so the style is asked about the key as it is drawn.
        QStyleOptionButton face;
        face.initFrom(key);
        face.text = key->text();
        face.icon = key->icon();
        face.iconSize = key->iconSize();
        const QRect contents = key->style()->subElementRect(QStyle::SE_PushButtonContents, &face, key);
        // A key without a caption must carry an icon that fits; the text checks below do not apply
        // to it.
        if (key->text().isEmpty()) {
            EXPECT_FALSE(key->icon().isNull()) << name;
            EXPECT_LE(key->iconSize().width(), contents.width()) << name;
            EXPECT_LE(key->iconSize().height(), contents.height()) << name;
            continue;
        }
        // The ink, centred as the style centres the line: a big glyph's line is
        // taller than its key, its ink must not be.
        const QFontMetrics metrics = key->fontMetrics();
        const QRect line = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                               metrics.size(Qt::TextShowMnemonic, key->text()), contents);
        // tightBoundingRect counts from the baseline, so its top is usually negative. Adding the
        // line's top and the ascent gives key coordinates: with a line top of 2 and an ascent of
        // 12, ink that starts at -9 lies at 5.
        const QRect ink =
            metrics.tightBoundingRect(key->text()).translated(line.left(), line.top() + metrics.ascent());
        EXPECT_LE(line.width(), contents.width()) << name << " " << key->text().toStdString();
        EXPECT_TRUE(contents.contains(ink)) << name << " " << key->text().toStdString();
    }
}

// On the smallest screen the program is made for ("gui_windows_fit_1024x768"
// in tests/CMakeLists.txt), the window lies whole on the screen.
TEST_F(GuiTest, MainWindowFitsTheScreen)
{
    // SetUp showed the window before it was centred, so it is hidden, placed and shown again.
    window->hide();
    centreOnScreen(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    // The variable names the screen a run is meant for, as "1024x768". Another size then fails the
    // test, so a larger screen cannot prove the fit by mistake; without the variable any screen
    // will do.
    if (const QByteArray wanted = qgetenv("PELKIN_TEST_SCREEN"); !wanted.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                  QString::fromLatin1(wanted));
    }
    // The frame counts here, title bar and borders included, not just the window's contents.
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
}

TEST_F(GuiTest, CentredOnTheScreen)
{
    window->hide();
    centreOnScreen(*window);
    // Centring goes by the whole screen, not by the area left free by panels, which the fit test
    // above uses.
    const QRect screen = window->screen()->geometry();
    const QRect frame = window->frameGeometry();
    // Measured from the screen's own corner, which need not be at 0. The halves are whole numbers:
    // a frame 367 wide on 1024 leaves 657, so it starts at 328.
    EXPECT_EQ(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
}

TEST_F(GuiTest, EveryControlSpeaksAndNoButtonTakesTheFocus)
{
    const auto buttons = find("Panel2")->findChildren<QAbstractButton*>();
    // Adding or removing a key in the panel means changing this number too.
    EXPECT_EQ(buttons.size(), 29);
    for (QAbstractButton* button : buttons) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        // A button with the focus would take keys such as Space for itself before the window could
        // handle them.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    }
    EXPECT_FALSE(find<QPushButton>("btnsquareroot")->icon().isNull());
    EXPECT_FALSE(find<QPushButton>("backspace")->icon().isNull());
    EXPECT_FALSE(find("display1")->accessibleName().isEmpty());
    EXPECT_FALSE(window->windowIcon().isNull());
}

// The key table and the form describe the same controls: a row whose control
// the form lacks, or a key of the form that no row binds, would be dead.
TEST_F(GuiTest, KeyTableAndFormNameTheSameControls)
{
    QStringList named;
    for (const KeyControl& control : keyControls()) {
        const QString name = QLatin1String(control.name);
        EXPECT_FALSE(named.contains(name)) << control.name << " twice";
        named += name;
        QWidget* widget = window->findChild<QWidget*>(name);
        // A fatal check, because the lines below use the widget.
        ASSERT_NE(widget, nullptr) << control.name << " is not in the form";
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(widget) || qobject_cast<DisplayPanel*>(widget))
            << control.name;
        // A row has a face exactly when its control is a button; the display's row has none.
        EXPECT_EQ(control.face.has_value(), qobject_cast<QAbstractButton*>(widget) != nullptr)
            << control.name;
        if (control.face) {
            // Face::window is the one face that is not bold.
            EXPECT_EQ(widget->font().bold(), *control.face != Face::window) << control.name;
        }
    }
    // The other direction: the loop above finds rows without a control, this one finds buttons
    // without a row.
    for (QAbstractButton* button : find("Panel2")->findChildren<QAbstractButton*>())
        EXPECT_TRUE(named.contains(button->objectName()))
            << button->objectName().toStdString() << " has no row";
}

// Every caption, in the face its key was given, is drawn whole inside its key
// and large enough to read.
TEST_P(MainWindowInDesktopFonts, EveryCaptionFitsItsKey)
{
    for (const KeyControl& control : keyControls()) {
        // Rows without a face have no key to measure, and keys that show only an icon are passed
        // over below.
        auto* key = control.face ? find<QAbstractButton>(control.name) : nullptr;
        if (!key || key->text().isEmpty())
            continue;
        const QFontMetrics metrics(key->font());
        const QRect ink = metrics.tightBoundingRect(key->text());
        // pixelSize returns -1 for a font set in points, so this also requires the key's font to
        // be set in pixels.
        EXPECT_GE(key->font().pixelSize(), 8) << control.name;
        // One pixel of the key's frame on each side stays clear.
        EXPECT_LE(ink.width(), key->width() - 2) << control.name << ": " << ink.width() << " px wide";
        EXPECT_LE(ink.height(), key->height() - 2) << control.name << ": " << ink.height() << " px high";
    }
}

// The display's widest numbers, computed and pasted, each drawn whole at the
// screen's scale: its green ink stays clear of the edges of the text's area.
TEST_P(MainWindowInDesktopFonts, WidestNumbersAreDrawnWhole)
{
    auto* readout = find<DisplayPanel>("display1");
    ASSERT_TRUE(readout);
    // Paints the display into an image and finds the box around its ink. It is called after each
    // number, because it looks at what is shown at that moment.
    const auto drawnWhole = [&] {
        const QImage image = readout->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal scale = image.devicePixelRatio();
        // The text is drawn clipped to this area: a glyph cut there leaves ink
        // on its edge, one drawn whole leaves its side bearing clear.
        const int margin = readout->margin();
        const QRect inside = readout->contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
        // The image counts device pixels while the widget counts logical ones: at scale 2 an area
        // that starts at (4, 4) starts at (8, 8) in the image.
        const QRect area = QRectF(QPointF(inside.topLeft()) * scale, QSizeF(inside.size()) * scale).toRect();
        // Starts out null. Uniting a null rectangle with a pixel gives that pixel, so the box
        // grows from the first ink found.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Green must exceed 40 and twice the stronger of red and blue: (20, 90, 30) counts
                // since 90 > 60, while a grey of (90, 90, 90) does not.
                if (pixel.green() > 40 && pixel.green() > 2 * std::max(pixel.red(), pixel.blue()))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // Puts the number on the display into the message of any check that fails below.
        SCOPED_TRACE(display().toStdString());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), area.left());
        EXPECT_LT(ink.right(), area.right());
        EXPECT_GT(ink.top(), area.top());
        EXPECT_LT(ink.bottom(), area.bottom());
    };
    // The longest texts of both forms, 21 characters with sign and separator,
    // as results: -8,8888888888888888 / 1E100 and -(8 / 9 / 1000).
    type("\x1b"
         "8,888888888888888");
    // The quotient is too small for the plain form, so it shows with an exponent, its last digit
    // rounded up to 9.
    click("btnneg btndivide");
    QGuiApplication::clipboard()->setText(QStringLiteral("1E100"));
    trigger("Paste1");
    click("btnequals");
    EXPECT_EQ(display(), "-8,8888888888889E-100 ");
    drawnWhole();
    // The literal is split because a hex escape takes in every hex digit after it, and the 8 would
    // become part of the Escape character.
    type("\x1b"
         "8/9=/1000=");
    click("btnneg");
    EXPECT_EQ(display(), "-0,000888888888888889 ");
    drawnWhole();
    // The longest text a paste takes, shown as written.
    QGuiApplication::clipboard()->setText(QStringLiteral("-8,8888888888E-400"));
    trigger("Paste1");
    EXPECT_EQ(display(), "-8,8888888888E-400 ");
    drawnWhole();
}

// The bar shows every item whole, and each menu's rows hold their lines.
TEST_P(MainWindowInDesktopFonts, MenuBarAndMenusShowTheirItemsWhole)
{
    auto* bar = find<QMenuBar>("MainMenu1");
    ASSERT_TRUE(bar);
    for (QAction* item : bar->actions()) {
        const QRect place = bar->actionGeometry(item);
        EXPECT_TRUE(bar->rect().contains(place)) << item->text().toStdString();
        // TextShowMnemonic leaves the "&" out of the measure, so "E&xit" counts as "Exit".
        EXPECT_GE(place.width(), bar->fontMetrics().size(Qt::TextShowMnemonic, item->text()).width())
            << item->text().toStdString();
        EXPECT_GE(place.height(), bar->fontMetrics().height()) << item->text().toStdString();
    }
    for (const char* name : {"currency1", "currency2"}) {
        QMenu* menu = find<QMenu>(name);
        ASSERT_TRUE(menu);
        // The menu has not been opened yet. Polishing applies the style's font now, so the metrics
        // are those it will be drawn with.
        menu->ensurePolished();
        const QFontMetrics metrics = menu->fontMetrics();
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QRect row = menu->actionGeometry(item);
            EXPECT_GE(row.height(), metrics.height()) << name << ' ' << item->text().toStdString();
            EXPECT_GE(row.width(), metrics.horizontalAdvance(item->text()))
                << name << ' ' << item->text().toStdString();
        }
    }
}

// The large sizes follow the first paint, so the window waits for none of them.
TEST_F(GuiTest, WindowIconCarriesEveryShippedSizeOnceShown)
{
    const auto sizes = [this] {
        QList<QSize> offered = window->windowIcon().availableSizes();
        // Sorted by width, so the comparison does not depend on the order in which the icon lists
        // its sizes.
        std::sort(offered.begin(), offered.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        return offered;
    };
    const QList<QSize> shipped{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    // qWaitFor keeps handling events, which the late sizes need to arrive. The second comparison
    // prints both lists if the wait ran out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizes() == shipped; }));
    EXPECT_EQ(sizes(), shipped);

    // This window is never shown and so never painted: it keeps the one size it starts with.
    TFpelkin unshown;
    EXPECT_EQ(unshown.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

// QImage's comparison treats images of different formats as different, so both sides are first
// brought to one format.
QImage rendered(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The drawn sizes are the bitmaps themselves; any other size is drawn from the
// SVG, sharp where a scaled bitmap would blur.
TEST(ShippedIcon, ShowsEachBitmapAtItsSizeAndTheSvgAtAnyOther)
{
    const QIcon icon = shippedIcon();
    EXPECT_EQ(rendered(icon.pixmap(QSize(48, 48))), rendered(QPixmap(":/icons/pelkin-48.png")));
    QImageReader svg(":/icons/pelkin.svg", "svg");
    svg.setScaledSize(QSize(512, 512));
    const QImage drawn = svg.read();
    ASSERT_FALSE(drawn.isNull()) << "Qt's SVG image plugin (libqt6svg6) is missing: "
                                 << svg.errorString().toStdString();
    // A square icon in 512 by 600 is bound by the narrower side, so both requests must give the
    // same 512 by 512 drawing.
    for (QSize size : {QSize(512, 512), QSize(512, 600)}) {
        EXPECT_EQ(icon.actualSize(size), QSize(512, 512));
        EXPECT_EQ(rendered(icon.pixmap(size)), drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
}

// As where libqt6svg6 is not installed. Qt keeps a plugin once loaded, so this
// runs in a process of its own (shipped_icon_without_svg_reader).
TEST(ShippedIcon, WithoutQtsSvgReaderTheBitmapsServeAlone)
{
    const QStringList paths = QCoreApplication::libraryPaths();
    // Without library paths Qt finds no image plugin that is not loaded yet. Whether the SVG
    // reader is among the loaded ones decides if the test can run.
    QCoreApplication::setLibraryPaths({});
    const bool svgLoaded = QImageReader::supportedImageFormats().contains("svg");
    if (!svgLoaded) {
        const QIcon icon = shippedIcon();
        EXPECT_EQ(icon.availableSizes().size(), 6);
        // Bitmaps are scaled down but not up: a request for 512 gets the largest, 256, while 100
        // is made from a larger one.
        EXPECT_EQ(icon.pixmap(QSize(512, 512)).size(), QSize(256, 256));
        EXPECT_EQ(icon.pixmap(QSize(100, 100)).size(), QSize(100, 100));
    }
    // Put back before the skip below, which leaves the function, so later tests find their plugins
    // again.
    QCoreApplication::setLibraryPaths(paths);
    if (svgLoaded)
        GTEST_SKIP() << "Qt's SVG reader is already loaded in this process";
}

// Object names to click, separated by blanks, and the display expected after the last one.
struct Clicks {
    const char* buttons;
    const char* shows;
};

class ButtonClicks : public GuiTest, public ::testing::WithParamInterface<Clicks> {};

// Every button and the display by name, so a control bound to the wrong handler shows.
TEST_P(ButtonClicks, ReachTheirHandlers)
{
    click(GetParam().buttons);
    EXPECT_EQ(display(), GetParam().shows);
}

// Operators run in the order clicked: 2 + 3 * 4 gives (2 + 3) * 4 = 20. Percent takes its share of
// the first operand, so 200 + 5 % shows 10. CE makes the divisor 0, hence "error". The two
// currency keys are inverse, at 1,95583 DEM to the EUR: 100 DEM give 51,129 EUR, 100 EUR give
// 195,583 DEM.
INSTANTIATE_TEST_SUITE_P(
    EveryControl, ButtonClicks,
    ::testing::Values(
        Clicks{"SpeedButton1 SpeedButton2 SpeedButton3 SpeedButton4 SpeedButton5 SpeedButton6 "
               "SpeedButton7 SpeedButton8 SpeedButton9 SpeedButton0",
               "1234567890 "},
        Clicks{"SpeedButton1 btncomma SpeedButton5", "1,5 "},
        Clicks{"SpeedButton2 btnplus SpeedButton3 btnmultiply SpeedButton4 btnequals", "20 "},
        Clicks{"SpeedButton9 btnminus SpeedButton4 btnequals", "5 "},
        Clicks{"SpeedButton1 btndivide SpeedButton4 btnequals", "0,25 "},
        Clicks{"SpeedButton1 btndivide btnce btnequals", "error "},
        Clicks{"SpeedButton9 btnsquareroot", "3 "},
        Clicks{"SpeedButton2 SpeedButton0 SpeedButton0 btnplus SpeedButton5 btnprozent", "10 "},
        Clicks{"SpeedButton5 btnneg", "-5 "}, Clicks{"SpeedButton1 SpeedButton2 backspace", "1 "},
        Clicks{"SpeedButton7 btnce", "0 "},
        Clicks{"SpeedButton7 btnplus SpeedButton1 btnclear btnequals", "0 "},
        Clicks{"SpeedButton1 SpeedButton2 btncomma SpeedButton3 SpeedButton4 SpeedButton5 display1",
               "12,35 "},
        Clicks{"SpeedButton1 SpeedButton2 round", "12,00 "},
        Clicks{"SpeedButton1 SpeedButton0 SpeedButton0 dmeuro", "51,1291881196218 "},
        Clicks{"SpeedButton1 SpeedButton0 SpeedButton0 eurodm", "195,583 "},
        Clicks{"SpeedButton5 btnms SpeedButton3 btnmplus btnmr", "8 "},
        Clicks{"SpeedButton5 btnms btnmc SpeedButton7 btnmr", "7 "}));

TEST_F(GuiTest, MrIsEnabledExactlyWhileTheMemoryHoldsAStore)
{
    auto* mr = find<QPushButton>("btnmr");
    // M+ adds the 0 on the display. The memory now holds a store although its value is 0, and MR
    // goes by the store, not the value.
    click("btnmplus");
    EXPECT_TRUE(mr->isEnabled());
    click("btnmc");
    EXPECT_FALSE(mr->isEnabled());
    // C resets the calculator but leaves the memory, so MR stays enabled.
    click("SpeedButton4 btnms btnclear");
    EXPECT_TRUE(mr->isEnabled());
    click("btnmr");
    EXPECT_EQ(display(), "4 ");
}

TEST_F(GuiTest, DoubleClickOnAButtonCountsTwice)
{
    // The second press arrives as a double-click event, which must type a 5 just like the first.
    doubleClick("SpeedButton5");
    EXPECT_EQ(display(), "55 ");
}

TEST_F(GuiTest, DoubleClickOnTheDisplayCountsOnce)
{
    click("SpeedButton1 SpeedButton2 btncomma SpeedButton3 SpeedButton4 SpeedButton5");
    doubleClick("display1");
    EXPECT_EQ(display(), "12,35 ");
}

TEST_F(GuiTest, UnguardedFailureShowsTheErrorBoxAndKeepsTheState)
{
    // Backspace takes the 5 and leaves the sign alone, a text that is no number.
    click("SpeedButton5 btnneg backspace");
    ASSERT_EQ(display(), "- ");
    click("btnneg");
    // Taking the boxes also empties the list, which TearDown requires.
    EXPECT_EQ(takeErrorBoxes(), QStringList{QString::fromUtf8("'-' ist kein gültiger Fließkommawert.")});
    EXPECT_EQ(display(), "- ");
    click("btnms");
    EXPECT_EQ(takeErrorBoxes().size(), 1);
    EXPECT_FALSE(find<QPushButton>("btnmr")->isEnabled());
    // MS had set newentry before it failed.
    click("SpeedButton2 btnequals");
    // The 2 starts a new number; added to the old text it would show "-2 ".
    EXPECT_EQ(display(), "2 ");
}

TEST_F(GuiTest, ExitEndsTheEventLoopAtOnce)
{
    // A pending sum must not hold up the exit.
    click("SpeedButton5 btnplus");
    // The timer fires only once exec runs the loop; triggered before that, Exit would find no loop
    // to end.
    QTimer::singleShot(0, window.get(), [this] { trigger("Exit1"); });
    // Tied to the window, the guard ends with this test and never stops a later loop.
    QTimer::singleShot(5000, window.get(), [] {
        ADD_FAILURE() << "Exit did not end the event loop";
        QCoreApplication::exit(1);
    });
    // A normal end returns 0. The guard leaves with 1, so a hang fails here too instead of
    // blocking the run.
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(GuiTest, ClosingTheWindowEndsTheEventLoop)
{
    // By default Qt ends the loop when the last visible window closes; the about box is not shown
    // here and does not hold it open.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer::singleShot(5000, window.get(), [] {
        ADD_FAILURE() << "closing did not end the event loop";
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(GuiTest, BarItemsRunTheirHandlerOnTheBarItself)
{
    click("SpeedButton4 SpeedButton2");
    auto* bar = find<QMenuBar>("MainMenu1");
    // A real click at the item's place, where trigger would pass the bar by: an item that opened a
    // menu instead of acting would leave the clipboard without the number.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(find<QAction>("Copy1")).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42 ");
}

TEST_F(GuiTest, AboutShowsTheAboutBoxModally)
{
    bool shown = false;
    // Registered before the trigger, which returns only when the box is closed; the checks must
    // run while it is open.
    modals.expect([&](QWidget* modal) {
        shown = modal == about.get();
        EXPECT_TRUE(about->isVisible());
        // The main window is blocked: its keys go nowhere.
        type("7");
        EXPECT_EQ(display(), "0 ");
        // Ends the modal state, so the trigger below can return.
        modal->close();
    });
    trigger("About1");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(about->isVisible());
}

} // namespace
} // namespace pelkin::test
