/*
 * Drives the about box from the menu item to its closing and checks its texts, layout, scaling and
 * ways to end. Each test passes a lambda to openAndThen, which runs it while the box is open; the
 * lambda must close the box, or the test cannot go on. Values compared across two openings are
 * therefore carried out in captured locals. The font and closing fixtures reuse this path with one
 * parameter per run.
 */
#include "tests/desktopfonts.h"
#include "tests/guifixture.h"

#include "currency/currencytable.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace pelkin::test {
namespace {

class AboutBox : public GuiTest {
protected:
    // Finds a part by object name and type. A missing one is reported here by name, but the null
    // still goes back to the caller, since ADD_FAILURE does not end the test.
    template <class T = QWidget> T* part(const char* name)
    {
        T* object = about->findChild<T*>(QString::fromLatin1(name));
        if (!object)
            ADD_FAILURE() << "no " << name << " in the about box";
        return object;
    }

    // Opens the box from the menu and hands it to `act`, which must close it.
    // Keys go to the focus, which the box gets once the platform activates it.
    void openAndThen(std::function<void()> act)
    {
        // Must be in place before the trigger, since it acts on the box which that opens.
        modals.expect([this, act = std::move(act)](QWidget*) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(about.get()));
            // The Enter and Space rows of AboutClosing reach the button only through this focus.
            EXPECT_EQ(about->focusWidget(), part("Okbtn"));
            act();
        });
        trigger("About1");
    }
};

// The box is looked at open, as the user sees it: its form is built then.
TEST_F(AboutBox, ShowsItsTextsOnAFixedStayOnTopDialog)
{
    openAndThen([this] {
        EXPECT_EQ(about->windowTitle(), "About Pelkin Version 1.2");
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(part<QLabel>("company")->pixmap().isNull());
        for (const QLabel* label : part("Panel1")->findChildren<QLabel*>())
            EXPECT_TRUE(!label->text().isEmpty() || !label->pixmap().isNull())
                << label->objectName().toStdString();
        about->close();
    });
}

// In DejaVu Sans, whose metrics the form was drawn for, the box keeps its size.
TEST_F(AboutBox, KeepsItsDrawnSizeInDejaVu)
{
    DesktopFontScope font;
    if (const std::string missing = font.set({desktopFamilies[0], drawnSize}); !missing.empty())
        GTEST_SKIP() << missing;
    // Opened after the font is set, so that the sizes below come from DejaVu Sans metrics.
    openWindow(separator);
    openAndThen([this] {
        EXPECT_EQ(about->size(), QSize(267, 377));
        // The panel covers rows 8 to 337, which leaves 377 - 338 = 39 rows below it for the
        // button.
        EXPECT_EQ(part("Panel1")->geometry(), QRect(0, 8, 265, 330));
        EXPECT_EQ(part<QLabel>("ratesource1")->height(), 13);
        about->close();
    });
}

class AboutInDesktopFonts : public AboutBox, public ::testing::WithParamInterface<DesktopFont> {
protected:
    void SetUp() override
    {
        if (const std::string missing = font_.set(GetParam()); !missing.empty())
            GTEST_SKIP() << missing;
        AboutBox::SetUp();
    }
    // GoogleTest calls this after a skip in SetUp too, so the base TearDown has to cope with a
    // SetUp that did not run. The font goes back last, after the base has cleaned up.
    void TearDown() override
    {
        AboutBox::TearDown();
        font_.restore();
    }

private:
    DesktopFontScope font_;
};

// Every label whole and on one line, inside the panel and clear of the others;
// the panel and the OK button whole inside the box, each in the other's clear.
TEST_P(AboutInDesktopFonts, EveryLabelIsWholeOnItsPanel)
{
    openAndThen([this] {
        // QFontInfo names the font really used, so a silent fallback to another family fails here
        // instead of passing the layout checks with the wrong metrics.
        EXPECT_EQ(QFontInfo(part("L2")->font()).family(), QLatin1String(std::get<0>(GetParam()).family));
        const QRect panel = part("Panel1")->rect();
        const QList<QLabel*> labels = part("Panel1")->findChildren<QLabel*>();
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QLabel* label = labels[i];
            const std::string name = label->objectName().toStdString();
            EXPECT_TRUE(label->isVisible()) << name;
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            EXPECT_GE(label->height(), label->sizeHint().height()) << name;
            EXPECT_TRUE(panel.contains(label->geometry())) << name;
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(label->geometry().intersects(labels[j]->geometry()))
                    << name << " over " << labels[j]->objectName().toStdString();
        }
        const auto* ok = part<QPushButton>("Okbtn");
        EXPECT_TRUE(about->rect().contains(part("Panel1")->geometry()));
        EXPECT_TRUE(about->rect().contains(ok->geometry()));
        EXPECT_FALSE(ok->geometry().intersects(part("Panel1")->geometry()));
        // initFrom copies the state, the rectangle and the font metrics, but no caption, so the
        // text is set by hand. The style then gives the area inside the button's frame.
        QStyleOptionButton face;
        face.initFrom(ok);
        face.text = ok->text();
        const QRect contents = ok->style()->subElementRect(QStyle::SE_PushButtonContents, &face, ok);
        const QSize caption = ok->fontMetrics().size(Qt::TextShowMnemonic, ok->text());
        EXPECT_LE(caption.width(), contents.width());
        EXPECT_LE(caption.height(), contents.height());
        about->close();
    });
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, AboutInDesktopFonts, everyDesktopFont(), desktopFontName);

// On the smallest screen the program is made for ("gui_windows_fit_1024x768"
// in tests/CMakeLists.txt), the opened box lies whole on the screen.
TEST_F(AboutBox, FitsTheScreen)
{
    openAndThen([this] {
        const QRect screen = about->screen()->availableGeometry();
        // With the variable set, the screen must be the one asked for, such as 1024x768; on a
        // larger one the fit below would prove little.
        if (const QByteArray wanted = qgetenv("PELKIN_TEST_SCREEN"); !wanted.isEmpty()) {
            EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                      QString::fromLatin1(wanted));
        }
        EXPECT_TRUE(screen.contains(about->frameGeometry()));
        about->close();
    });
}

// Run again under QT_SCALE_FACTOR 2 and 3 (tests/CMakeLists.txt): the logo has
// a device pixel of its own for each one of the screen, not the small picture
// stretched.
TEST_F(AboutBox, LogoIsDrawnAtTheScreensScale)
{
    openAndThen([this] {
        const QPixmap logo = part<QLabel>("company")->pixmap();
        EXPECT_EQ(logo.deviceIndependentSize(), QSizeF(192, 64));
        // At scale 2 the picture has 384 x 128 pixels, at scale 3 it has 576 x 192, still shown as
        // 192 x 64.
        EXPECT_EQ(logo.size(), (QSizeF(192, 64) * about->devicePixelRatioF()).toSize());
        about->close();
    });
}

// One way to close the box. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct Closing {
    const char* name;
    std::function<void(Tfabout&)> act;
};

class AboutClosing : public AboutBox, public ::testing::WithParamInterface<Closing> {};

TEST_P(AboutClosing, EndsTheModalDisplay)
{
    openAndThen([this] { GetParam().act(*about); });
    // Read after the closing, so the box must be hidden by it and not deleted.
    EXPECT_FALSE(about->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutClosing,
    ::testing::Values(
        Closing{"OkButton",
                [](Tfabout& box) {
                    // The click goes to the button itself; the key rows send to the window, where
                    // the focus decides who gets the key.
                    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("Okbtn")), Qt::LeftButton);
                }},
        Closing{"Enter", [](Tfabout& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); }},
        Closing{"Space", [](Tfabout& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Space); }},
        Closing{"CloseBox", [](Tfabout& box) { box.close(); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AboutBox, NamesEveryBuiltInCurrencyWithTheSourceOfItsRate)
{
    openAndThen([this] {
        for (const char* name : {"ratesource1", "ratesource2"}) {
            const QString listed = part<QLabel>(name)->toolTip();
            EXPECT_EQ(part<QLabel>(name)->accessibleDescription(), listed);
            for (const BuiltinCurrency& currency : builtinCurrencies)
                EXPECT_TRUE(listed.contains(QLatin1String(currency.symbol)))
                    << name << ' ' << currency.symbol;
            // The loop finds a missing currency, the count a surplus one: a repeated symbol or
            // another word of three capitals would make it too high.
            EXPECT_EQ(listed.count(QRegularExpression(QStringLiteral("\\b[A-Z]{3}\\b"))),
                      static_cast<qsizetype>(std::size(builtinCurrencies)));
        }
        about->close();
    });
}

// QDialog by itself rejects on Escape, so the box has to stop that key.
TEST_F(AboutBox, EscapeDoesNotCloseIt)
{
    bool openAfterEscape = false;
    openAndThen([&] {
        QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
        openAfterEscape = about->isVisible();
        about->close();
    });
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(AboutBox, ReopensWithTheSameTextsWhereItWasClosed)
{
    const auto texts = [this] {
        QStringList shown;
        for (const QLabel* label : part("Panel1")->findChildren<QLabel*>())
            shown << label->text();
        return shown;
    };
    QPoint closedAt;
    QStringList closedWith;
    openAndThen([&] {
        // Moved off its opening place, so that a box merely put back there would fail.
        about->move(about->pos() + QPoint(17, 23));
        closedAt = about->pos();
        closedWith = texts();
        about->close();
    });
    QPoint reopenedAt;
    QStringList reopenedWith;
    openAndThen([&] {
        reopenedAt = about->pos();
        reopenedWith = texts();
        about->close();
    });
    EXPECT_EQ(reopenedAt, closedAt);
    EXPECT_EQ(reopenedWith, closedWith);
    EXPECT_FALSE(closedWith.join(QString()).isEmpty());
}

} // namespace
} // namespace pelkin::test
