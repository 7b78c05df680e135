#include "tests/guifixture.h"

#include "currency/currencytable.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace pelkin::test {
namespace {

class AboutBox : public GuiTest {
protected:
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
        modals.expect([this, act = std::move(act)](QWidget*) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(about.get()));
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
        EXPECT_EQ(about->size(), QSize(267, 377));
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(part<QLabel>("prognameversion")->text(), "Calculator with currency conversion");
        EXPECT_EQ(part<QLabel>("L2")->text(), "Use at your own risk, no liability");
        EXPECT_EQ(part<QLabel>("ratesource1")->text() + ' ' + part<QLabel>("ratesource2")->text(),
                  "Euro rates fixed by Council Regulation (EC) No 2866/98 and its amendments");
        for (const char* contact : {"L4", "L5", "l6", "l7"})
            EXPECT_TRUE(part<QLabel>(contact)->text().contains(QLatin1String("example."))) << contact;
        EXPECT_EQ(part<QLabel>("company")->pixmap().size(), QSize(192, 64));
        // Every label shows its whole text on one line, inside the panel.
        const QRect panel = part("Panel1")->rect();
        for (QLabel* label : part("Panel1")->findChildren<QLabel*>()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            EXPECT_TRUE(panel.contains(label->geometry())) << label->objectName().toStdString();
        }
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
        EXPECT_EQ(logo.size(), (QSizeF(192, 64) * about->devicePixelRatioF()).toSize());
        about->close();
    });
}

struct Closing {
    const char* name;
    std::function<void(Tfabout&)> act;
};

class AboutClosing : public AboutBox, public ::testing::WithParamInterface<Closing> {};

TEST_P(AboutClosing, EndsTheModalDisplay)
{
    openAndThen([this] { GetParam().act(*about); });
    EXPECT_FALSE(about->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutClosing, ::testing::Values(
    Closing{"OkButton", [](Tfabout& box) {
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
                EXPECT_TRUE(listed.contains(QLatin1String(currency.symbol))) << name << ' ' << currency.symbol;
            EXPECT_EQ(listed.count(QRegularExpression(QStringLiteral("\\b[A-Z]{3}\\b"))),
                      static_cast<qsizetype>(std::size(builtinCurrencies)));
        }
        about->close();
    });
}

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
    QPoint closedAt;
    openAndThen([&] {
        about->move(about->pos() + QPoint(17, 23));
        closedAt = about->pos();
        about->close();
    });
    QPoint reopenedAt;
    openAndThen([&] {
        reopenedAt = about->pos();
        about->close();
    });
    EXPECT_EQ(reopenedAt, closedAt);
    EXPECT_EQ(part<QLabel>("prognameversion")->text(), "Calculator with currency conversion");
}

} // namespace
} // namespace pelkin::test
