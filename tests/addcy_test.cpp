/*
 * Tests the add-currency dialog on its own, through key events, mouse clicks and clipboard
 * contents. The fixture makes a new Tfaddcy for each test and gives it three things to talk to:
 * RecordingRows collects what OK adds, a lambda hands out the current `separator`, and another
 * stores error texts in `errorBoxes`. Typed text goes through the focus and the fields' own
 * filters, while setText on the rate goes round the key filter to prepare a state. Tables of rows
 * feed the parameterised tests, and main supplies the QApplication they need.
 */
#include "addcy/currencyrows.h"
#include "addcy/symboledit.h"
#include "addcy/tfaddcy.h"
#include "tests/desktopfonts.h"
#include "tests/modalwatchdog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

using namespace pelkin;

namespace {

// clang-format off
template <class Row>
concept NamedRow = requires(const Row& row) { row.name; };
// clang-format on

// Table rows print as their names.
template <NamedRow Row> void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The few pixels a line edit keeps clear on each side of its text.
constexpr int lineEditMargin = 2;

// The exact text the dialog gives its error callback when an incomplete symbol is left. The tests
// compare it whole, so a new wording in the dialog has to be repeated here.
const QString invalidInput = QStringLiteral(
    "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu machen.");

// One call of appendCurrencyRow, kept as it came. OkChecks compares the owner with the dialog
// itself.
struct AddedRow {
    QString symbol;
    QString rateText;
    QObject* owner;
};

// Keeps the rows in the order of the calls, duplicates included, so that a test can tell one
// addition from several and from none.
class RecordingRows : public CurrencyRows {
public:
    void appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner) override
    {
        added.push_back({symbol, rateText, owner});
    }
    std::vector<AddedRow> added;
};

// One dialog per test, shown and active as the menu item leaves it; error boxes
// are recorded instead of shown, and any other modal window fails the test
// instead of waiting for a click.
class AddCurrencyDialog : public testing::Test {
public:
    void SetUp() override
    {
        // The clipboard outlives a test, so a text left by an earlier one could otherwise be
        // pasted here.
        QGuiApplication::clipboard()->clear();
        // Both callbacks capture the fixture and look at its members when called. A test may
        // therefore change `separator` while the dialog is open, and the dialog must not outlive
        // the fixture.
        dialog = std::make_unique<Tfaddcy>(
            rows, [this] { return separator; }, [this](const QString& text) { errorBoxes.push_back(text); });
        // Allowed before it is shown, or the watchdog would take the dialog itself for an
        // unexpected modal window once a test runs it with exec.
        modals.allow(dialog.get());
        ASSERT_NO_FATAL_FAILURE(showDialog());
    }

    // Destroyed here and not with the fixture's members, so that AddCurrencyInDesktopFonts can
    // restore the font with no dialog left. After a skipped SetUp the pointer is null and reset
    // does nothing.
    void TearDown() override { dialog.reset(); }

    // Waits for the activation, because without an active window there is no focus widget and
    // press and type would have nowhere to send their keys. Tests that reopen the dialog call this
    // again.
    void showDialog()
    {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Looked up by object name at each use; a control with another name or type comes back as
    // null.
    QLineEdit* rate() const { return dialog->findChild<QLineEdit*>("rate"); }
    SymbolEdit* symbol() const { return dialog->findChild<SymbolEdit*>("symbol"); }
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(name); }
    QAction* paste1() const { return dialog->findChild<QAction*>("Paste1"); }

    // Keys go where the user's keys would go: to the control with the focus.
    static QWidget* focused()
    {
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            ADD_FAILURE() << "no control has the focus";
        return widget;
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QWidget* widget = focused())
            QTest::keyClick(widget, key, modifiers);
    }
    static void type(const QString& text)
    {
        // The focus is asked for again at each character, since a key can move it. The key code is
        // that of the upper-case character, as Qt numbers its letter keys: 'a' is sent as
        // Qt::Key_A with the text "a". The text travels apart from the code, so letters outside
        // ASCII can be typed too.
        for (QChar c : text)
            if (QWidget* widget = focused())
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
    }
    static void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    void clickControl(const char* name) const { click(dialog->findChild<QWidget*>(name)); }

    // The symbol field with the focus and the user's own incomplete edit "XY_".
    void editSymbolToIncomplete()
    {
        // Written complete before the field is entered, so XYZ is the text that Escape brings back
        // later.
        symbol()->setText(QStringLiteral("XYZ"));
        // Reaches the symbol only from the rate field, so the helper has to be called while the
        // rate has the focus.
        press(Qt::Key_Tab);
        ASSERT_TRUE(symbol()->hasFocus());
        press(Qt::Key_End);
        // Deletes the Z but keeps its position, shown as '_'. This key makes the content the
        // user's edit; the setText above does not.
        press(Qt::Key_Backspace);
        ASSERT_EQ(symbol()->text(), QStringLiteral("XY_"));
        ASSERT_FALSE(symbol()->mayBeLeft());
    }

    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    // Tests set this before or between keys; the dialog sees the new value at its next query.
    char separator = '.';
    RecordingRows rows;
    std::vector<QString> errorBoxes;
    test::ModalWatchdog modals;
    // Declared last, so it would be destroyed first even without TearDown, while the rows and
    // error list it works with still exist.
    std::unique_ptr<Tfaddcy> dialog;
};

// The dialog cannot be resized or closed past its buttons, stays above the
// calculator, and shows its four controls side by side below the menu bar.
TEST_F(AddCurrencyDialog, FixedOnTopWithItsControlsApartBelowTheMenuBar)
{
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags &
                 (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    const QWidget* client = dialog->findChild<QWidget*>("clientArea");
    const QMenuBar* bar = dialog->findChild<QMenuBar*>("MainMenu1");
    ASSERT_TRUE(client);
    ASSERT_TRUE(bar);
    EXPECT_GT(client->geometry().top(), bar->geometry().bottom());
    EXPECT_TRUE(dialog->rect().contains(client->geometry()));

    const QWidget* controls[] = {rate(), symbol(), button("Button1"), button("Button2")};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const QWidget* control = controls[i];
        ASSERT_TRUE(control);
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        EXPECT_TRUE(client->rect().contains(control->geometry())) << control->objectName().toStdString();
        // Each pair is compared once: four controls give six comparisons.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(control->geometry().intersects(controls[j]->geometry()))
                << control->objectName().toStdString() << " over " << controls[j]->objectName().toStdString();
    }
}

// On the smallest screen the program is made for ("addcy_fits_1024x768" in
// tests/CMakeLists.txt), the opened dialog lies whole on the screen.
TEST_F(AddCurrencyDialog, FitsTheScreen)
{
    const QRect screen = dialog->screen()->availableGeometry();
    // When the variable names a size, a screen of another size ends the test here, since the fit
    // below would then say nothing about the size asked for.
    if (const QByteArray wanted = qgetenv("PELKIN_TEST_SCREEN"); !wanted.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                  QString::fromLatin1(wanted));
    }
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
}

// In DejaVu Sans, whose metrics the form was drawn for, the strip keeps its height.
TEST_F(AddCurrencyDialog, KeepsItsDrawnSizeInDejaVu)
{
    if (const std::string missing = test::missingFamily(test::desktopFamilies[0]); !missing.empty())
        GTEST_SKIP() << missing;
    const QWidget* client = dialog->findChild<QWidget*>("clientArea");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->size(), QSize(268, 26));
    // The rate field is as high as the strip. Button1 has 2 pixels above it and 26 - 2 - 20 = 4
    // below.
    EXPECT_EQ(rate()->geometry(), QRect(0, 0, 110, 26));
    EXPECT_EQ(button("Button1")->geometry(), QRect(160, 2, 50, 20));
}

class AddCurrencyInDesktopFonts : public AddCurrencyDialog,
                                  public testing::WithParamInterface<test::DesktopFont> {
protected:
    // The font is set before the base makes the dialog, so that the form is built with the metrics
    // under test. A family that is not installed skips the test before any dialog exists.
    void SetUp() override
    {
        if (const std::string missing = font_.set(GetParam()); !missing.empty())
            GTEST_SKIP() << missing;
        AddCurrencyDialog::SetUp();
    }
    // Runs after a skip as well. The dialog goes first, then the font it was shown in.
    void TearDown() override
    {
        AddCurrencyDialog::TearDown();
        font_.restore();
    }

private:
    test::DesktopFontScope font_;
};

INSTANTIATE_TEST_SUITE_P(DesktopFonts, AddCurrencyInDesktopFonts, test::everyDesktopFont(),
                         test::desktopFontName);

// Run again under QT_SCALE_FACTOR 1.5 and 2 (tests/CMakeLists.txt): each field
// lies whole inside the strip, in logical and in device pixels, with room for
// the longest text it takes, and each button shows its whole caption.
TEST_P(AddCurrencyInDesktopFonts, FieldsAreNamedAndDrawnWholeInsideTheirStrip)
{
    const struct {
        QLineEdit* field;
        QString name;
    } fields[] = {{rate(), QStringLiteral("Rate per Euro")}, {symbol(), QStringLiteral("Symbol")}};
    QWidget* client = dialog->findChild<QWidget*>("clientArea");
    ASSERT_TRUE(client);
    // Both fields as full as typing makes them, with their widest characters.
    type(QStringLiteral("8888888888888888"));
    // Sixteen digits were sent and the filter keeps ten at most. This makes sure that the keys
    // arrived at all, because the width check on an empty field would prove nothing.
    ASSERT_GT(rate()->text().size(), 1);
    symbol()->setText(QStringLiteral("WWW"));
    const QImage strip = client->grab().toImage();
    const qreal scale = strip.devicePixelRatio();
    for (const auto& [field, name] : fields) {
        const QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), name);
        // With no labels of their own, the fields are named by the caption above them.
        EXPECT_TRUE(dialog->windowTitle().contains(name)) << name.toStdString();
        EXPECT_TRUE(client->rect().contains(field->geometry())) << name.toStdString();
        // The line of text fits inside the frame.
        QStyleOptionFrame frame;
        // initFrom fills in the general part only, so the frame width is added by hand. The style
        // needs it to work out the area left for the text.
        frame.initFrom(field);
        frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
        const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
        EXPECT_LE(field->fontMetrics().height(), contents.height()) << name.toStdString();
        // The margin comes off on both sides: contents 100 pixels wide leave 96 for the text.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                  contents.width() - 2 * lineEditMargin)
            << name.toStdString() << ": " << field->text().toStdString();

        // Position and size are rounded separately, which can push an edge outwards at a
        // fractional scale. At 1.5 a field at x = 110 and 49 wide starts at 165 and becomes 74
        // wide, so it ends at 239 instead of 238.5.
        const QRect device(QPoint(qRound(field->x() * scale), qRound(field->y() * scale)),
                           QSize(qRound(field->width() * scale), qRound(field->height() * scale)));
        EXPECT_TRUE(strip.rect().contains(device)) << name.toStdString() << " at scale " << scale;
    }
    // The caption takes the place of labels, so its words have to come in the order of the fields.
    EXPECT_LT(dialog->windowTitle().indexOf(fields[0].name), dialog->windowTitle().indexOf(fields[1].name));
    for (const char* name : {"Button1", "Button2"}) {
        QPushButton* key = button(name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(key)->text(QAccessible::Name), key->text());
        QStyleOptionButton face;
        face.initFrom(key);
        // The option has no caption after initFrom. Only the text size measured below decides
        // whether it fits, with a shortcut's '&' left out of the width.
        face.text = key->text();
        const QRect contents = key->style()->subElementRect(QStyle::SE_PushButtonContents, &face, key);
        const QSize caption = key->fontMetrics().size(Qt::TextShowMnemonic, key->text());
        EXPECT_LE(caption.width(), contents.width()) << name;
        EXPECT_LE(caption.height(), contents.height()) << name;
        EXPECT_TRUE(client->rect().contains(key->geometry())) << name;
    }
}

TEST_F(AddCurrencyDialog, OpensCentredThenWhereItWasLeft)
{
    const QRect screen = dialog->screen()->geometry();
    // pos() is the corner of the window frame, while width() and height() leave the frame out, so
    // the frame does not count in the centring. A dialog 268 wide on a screen 1024 wide opens at x
    // = (1024 - 268) / 2 = 378.
    EXPECT_EQ(dialog->pos(),
              QPoint((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2));

    dialog->move(30, 40);
    click(button("Button2"));
    ASSERT_NO_FATAL_FAILURE(showDialog());
    EXPECT_EQ(dialog->pos(), QPoint(30, 40));
}

TEST_F(AddCurrencyDialog, EveryShowingEmptiesAndFocusesTheRateAndKeepsTheSymbol)
{
    // Nothing has written to the field yet: XYZ is the symbol a new dialog starts with.
    EXPECT_EQ(symbol()->text(), QStringLiteral("XYZ"));
    EXPECT_TRUE(rate()->hasFocus());

    type(QStringLiteral("12"));
    // Entering by Tab selects the symbol, so "chf" replaces XYZ instead of finding all three
    // positions taken.
    press(Qt::Key_Tab);
    type(QStringLiteral("chf"));
    click(button("Button2"));
    ASSERT_FALSE(dialog->isVisible());

    ASSERT_NO_FATAL_FAILURE(showDialog());
    EXPECT_EQ(rate()->text(), QString());
    EXPECT_TRUE(rate()->hasFocus());
    // Cancel drops the rate but not the symbol, even though no row was added with it.
    EXPECT_EQ(symbol()->text(), QStringLiteral("CHF"));
    EXPECT_TRUE(rows.added.empty());
}

// Keys sent to the rate field and the text they leave there, both in UTF-8.
struct TypingRow {
    const char* name;
    char separator;
    const char* typed;
    const char* shown;
};

class RateTyping : public AddCurrencyDialog, public testing::WithParamInterface<TypingRow> {};

TEST_P(RateTyping, KeepsDigitsAndTheLocaleSeparatorOnly)
{
    // Changed after the dialog has opened, which works because the filter asks for the separator
    // at each key.
    separator = GetParam().separator;
    type(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(rate()->text(), QString::fromUtf8(GetParam().shown));
}

// The filter judges single characters, not the number they make, so "1.2.3" gets through. With a
// point as separator "1,5.25" loses its comma and becomes 15.25. The limit of ten counts the
// separator: "12345678,901" stops at "12345678,9". The Arabic-Indic digit U+0663 is a digit in
// Unicode, but not one the field takes.
const TypingRow typingRows[] = {
    {"PointLocale", '.', "1,5.25", "15.25"},
    {"CommaLocale", ',', "1.5,25", "15,25"},
    {"SecondSeparatorIsNotStopped", '.', "1.2.3", "1.2.3"},
    {"LettersSignsAndBlanksDropped", '.', "a-1 +E2e_", "12"},
    {"NonAsciiDropped", '.', "3\u00e4\u0663\u20ac", "3"},
    {"StopsAtTen", '.', "123456789012", "1234567890"},
    {"TenDigitsTaken", '.', "1234567890", "1234567890"},
    {"EleventhDigitDropped", '.', "12345678901", "1234567890"},
    {"SeparatorIsOneOfTheTen", ',', "12345678,901", "12345678,9"},
};
INSTANTIATE_TEST_SUITE_P(Keys, RateTyping, testing::ValuesIn(typingRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddCurrencyDialog, RateFilterReadsTheSeparatorAtEachKey)
{
    type(QStringLiteral("1."));
    separator = ',';
    // The point is now dropped and the comma taken, although the field already holds a point from
    // before the switch.
    type(QStringLiteral(".,5"));
    EXPECT_EQ(rate()->text(), QStringLiteral("1.,5"));
}

TEST_F(AddCurrencyDialog, AtTenCharactersOnlyBackspaceAndMovesGetThrough)
{
    type(QStringLiteral("1234567890"));
    // The filter counts the ten characters present, not the none that would remain once the
    // selection is replaced.
    rate()->selectAll();
    type(QStringLiteral("5"));
    EXPECT_EQ(rate()->text(), QStringLiteral("1234567890")) << "a selection makes no room";

    // With the text still selected, Backspace would empty the field instead of taking one
    // character.
    rate()->deselect();
    press(Qt::Key_Backspace);
    EXPECT_EQ(rate()->text(), QStringLiteral("123456789"));
    type(QStringLiteral("7"));
    EXPECT_EQ(rate()->text(), QStringLiteral("1234567897"));
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(rate()->text(), QStringLiteral("234567897"));
}

TEST_F(AddCurrencyDialog, EditingShortcutsInTheRateAreDroppedLikeOtherControlCharacters)
{
    type(QStringLiteral("12"));
    press(Qt::Key_Z, Qt::ControlModifier); // undo would take the "2" back
    // If this selected the text, the next key would replace it and leave "3" instead of "123".
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("3"));
    EXPECT_EQ(rate()->text(), QStringLiteral("123"));
}

// Backspace, Return and Enter are keys, whatever text comes with them; the
// same control characters typed with Ctrl are dropped like the others.
struct RateKeyRow {
    const char* name;
    const char* before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // What the platform sends along with the key, possibly nothing. It is kept apart from the key
    // so that Ctrl+H, which types the same "\b", can be told from Backspace.
    const char* text;
    const char* after;
};

void PrintTo(const RateKeyRow& row, std::ostream* out)
{
    *out << row.name;
}

class RateKey : public AddCurrencyDialog, public testing::WithParamInterface<RateKeyRow> {};

TEST_P(RateKey, ActsAsTheKeyNotAsItsCharacter)
{
    const RateKeyRow& row = GetParam();
    rate()->setText(QString::fromLatin1(row.before));
    // Counts returnPressed, which QLineEdit emits when it handles Return or Enter itself. Zero
    // shows that the dialog took the key before the field did.
    int returns = 0;
    QObject::connect(rate(), &QLineEdit::returnPressed, dialog.get(), [&returns] { ++returns; });
    QTest::sendKeyEvent(QTest::Click, focused(), row.key, QString::fromLatin1(row.text), row.modifiers);
    EXPECT_EQ(rate()->text(), QString::fromLatin1(row.after));
    EXPECT_EQ(returns, 0) << "Return reached the field";
    EXPECT_TRUE(dialog->isVisible());
}

// Rows with the same text differ in the key alone: "\b" deletes when it comes from Backspace, even
// in a full field, and does nothing when it comes from Ctrl+H. "\r" changes nothing from either
// source.
const RateKeyRow rateKeyRows[] = {
    {"BackspaceAtTen", "1234567890", Qt::Key_Backspace, Qt::NoModifier, "\b", "123456789"},
    {"BackspaceTypingNothing", "12", Qt::Key_Backspace, Qt::NoModifier, "", "1"},
    {"BackspaceInEmptyField", "", Qt::Key_Backspace, Qt::NoModifier, "\b", ""},
    {"CtrlHTypingBackspace", "12", Qt::Key_H, Qt::ControlModifier, "\b", "12"},
    {"Return", "12", Qt::Key_Return, Qt::NoModifier, "\r", "12"},
    {"ReturnTypingNothing", "12", Qt::Key_Return, Qt::NoModifier, "", "12"},
    {"KeypadEnter", "12", Qt::Key_Enter, Qt::KeypadModifier, "\r", "12"},
    {"CtrlMTypingReturn", "12", Qt::Key_M, Qt::ControlModifier, "\r", "12"},
};
INSTANTIATE_TEST_SUITE_P(Keys, RateKey, testing::ValuesIn(rateKeyRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A field content with its caret, a clipboard text and the content after Paste1.
struct PasteRow {
    const char* name;
    const char* before;
    int caret; // -1: the whole text selected
    // A QString, unlike the other texts, because one row has a NUL in its middle. That row gives
    // the length 6 explicitly, since the conversion would otherwise stop at the NUL.
    QString clipboard;
    const char* after;
};

class PasteRule : public AddCurrencyDialog, public testing::WithParamInterface<PasteRow> {};

TEST_P(PasteRule, InsertsAtTheCaretAndTurnsTooLongIntoError)
{
    const PasteRow& row = GetParam();
    rate()->setText(QString::fromUtf8(row.before));
    if (row.caret < 0)
        rate()->selectAll();
    else
        rate()->setCursorPosition(row.caret);
    setClipboard(row.clipboard);
    // Triggers the action directly; the keys that lead to it have a test of their own.
    paste1()->trigger();
    EXPECT_EQ(rate()->text(), QString::fromUtf8(row.after));
    EXPECT_TRUE(rate()->hasFocus());
}

// Only the first line counts, ended by a line break or a NUL, and it goes in unfiltered, so "-5"
// arrives and is left for OK to refuse. The length of the result decides: "12345" with "123456"
// makes eleven and gives "Error", while ten characters over nine selected ones fit. A leftover
// "Error" counts as five characters like any other text. An empty first line leaves even a
// selected text alone.
const PasteRow pasteRows[] = {
    {"ExactlyTenStays", "", 0, QStringLiteral("1234567890"), "1234567890"},
    {"ElevenGivesError", "", 0, QStringLiteral("12345678901"), "Error"},
    {"ElevenTogetherGivesError", "12345", 5, QStringLiteral("123456"), "Error"},
    {"AtTheCaret", "15", 1, QStringLiteral("0"), "105"},
    {"OverTheSelection", "123456789", -1, QStringLiteral("1234567890"), "1234567890"},
    {"ErrorLeftOverCountsToo", "Error", 5, QStringLiteral("123456"), "Error"},
    {"SignsArriveUnfiltered", "", 0, QStringLiteral("-5"), "-5"},
    {"ExponentArrives", "", 0, QStringLiteral("1E2"), "1E2"},
    {"NonAsciiArrives", "", 0, QStringLiteral("\u00c4\u20ac\u0663"), "\u00c4\u20ac\u0663"},
    {"FirstLineOnly", "", 0, QStringLiteral("2.5\n"), "2.5"},
    {"CrLfEndsTheLine", "", 0, QStringLiteral("7\r\n8"), "7"},
    {"NulEndsTheText", "", 0, QString::fromUtf8("12\0 34", 6), "12"},
    {"LongSecondLineIgnored", "", 0, QStringLiteral("9\n12345678901234"), "9"},
    {"EmptyFirstLineChangesNothing", "4", -1, QStringLiteral("\n123"), "4"},
    {"EmptyClipboardChangesNothing", "4", -1, QString(), "4"},
};
INSTANTIATE_TEST_SUITE_P(Clipboard, PasteRule, testing::ValuesIn(pasteRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddCurrencyDialog, ClipboardWithoutTextChangesNothing)
{
    rate()->setText(QStringLiteral("42"));
    // The clipboard takes ownership in setMimeData, so the test does not delete this.
    auto* data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
    paste1()->trigger();
    EXPECT_EQ(rate()->text(), QStringLiteral("42"));
}

TEST_F(AddCurrencyDialog, HugeClipboardGivesError)
{
    // A single line of 10485760 characters. The result must be "Error", not the digits cut off at
    // the default maximum length of a QLineEdit.
    setClipboard(QString(10 * 1024 * 1024, u'1'));
    paste1()->trigger();
    EXPECT_EQ(rate()->text(), QStringLiteral("Error"));
}

TEST_F(AddCurrencyDialog, PasteKeysOfBothFieldsGoThroughPaste1)
{
    setClipboard(QStringLiteral("12"));
    // Nine characters here and two from the clipboard make eleven. The field's own paste would
    // simply insert them, so "Error" shows that the key went to Paste1.
    type(QStringLiteral("123456789"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rate()->text(), QStringLiteral("Error"));

    rate()->setText(QStringLiteral("123456789"));
    press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(rate()->text(), QStringLiteral("Error"));

    // From the symbol field the text still lands in the rate, and the focus stays.
    rate()->setText(QStringLiteral("3"));
    // The rate keeps its caret behind the 3 while the symbol has the focus, so the pasted "12"
    // gives "312".
    press(Qt::Key_Tab);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rate()->text(), QStringLiteral("312"));
    EXPECT_EQ(symbol()->text(), QStringLiteral("XYZ"));
    EXPECT_TRUE(symbol()->hasFocus());
}

// A rate text, the separator in force and whether OK adds a row for it.
struct OkRow {
    const char* name;
    char separator;
    const char* rate;
    bool added;
};

class OkChecks : public AddCurrencyDialog, public testing::WithParamInterface<OkRow> {};

TEST_P(OkChecks, AddTheRateAsTypedOrPutErrorInTheRateField)
{
    const OkRow& row = GetParam();
    separator = row.separator;
    // Set directly, because several of these texts could not be typed through the filter and reach
    // the field only by pasting.
    rate()->setText(QString::fromUtf8(row.rate));
    symbol()->setText(QStringLiteral("CHF"));
    click(button("Button1"));

    if (row.added) {
        ASSERT_EQ(rows.added.size(), 1u);
        EXPECT_EQ(rows.added[0].symbol, QStringLiteral("CHF"));
        // The row gets the text itself and no number formatted anew, so "007" and "7," keep their
        // form.
        EXPECT_EQ(rows.added[0].rateText, QString::fromUtf8(row.rate));
        EXPECT_EQ(rows.added[0].owner, dialog.get());
        EXPECT_FALSE(dialog->isVisible());
        // The result is Rejected even after an addition, so a caller cannot learn from it whether
        // a row was added; the rows have to tell.
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << "closing gives Cancel";
    } else {
        EXPECT_TRUE(rows.added.empty());
        EXPECT_EQ(rate()->text(), QStringLiteral("Error"));
        EXPECT_TRUE(rate()->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
    }
    // A bad rate is shown in the field itself; the error box is kept for the incomplete symbol.
    EXPECT_TRUE(errorBoxes.empty());
}

// A rate must read as a number with the current separator and be finite and above zero. "2,5"
// fails where the point separates, "0,000" reads well but is zero, and the exponent of "1E5000" is
// too large. "Error" is no number either, so a second click on OK without a new rate is refused
// again.
const OkRow okRows[] = {
    {"Empty", '.', "", false},
    {"Zero", '.', "0", false},
    {"ZeroWithDecimals", ',', "0,000", false},
    {"ErrorLeftOver", '.', "Error", false},
    {"PastedNegative", '.', "-5", false},
    {"PastedLetters", '.', "abc", false},
    {"OtherSeparator", '.', "2,5", false},
    {"Overflow", '.', "1E5000", false},
    {"PointLocale", '.', "2.5", true},
    {"CommaLocale", ',', "2,5", true},
    {"ExponentKeptAsText", '.', "1E2", true},
    {"LeadingSeparatorKept", '.', ".5", true},
    {"TrailingSeparatorKept", ',', "7,", true},
    {"LeadingZerosKept", '.', "007", true},
    {"Tiny", '.', "0.00000001", true},
};
INSTANTIATE_TEST_SUITE_P(Rates, OkChecks, testing::ValuesIn(okRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddCurrencyDialog, BadRateIsReportedBeforeTheSymbolIsLookedAt)
{
    symbol()->setText(QString());
    click(button("Button1"));
    EXPECT_EQ(rate()->text(), QStringLiteral("Error"));
    // Both fields are bad here. Had the symbol been checked first, it would show "?__" by now.
    EXPECT_EQ(symbol()->text(), QStringLiteral("___"));
    EXPECT_TRUE(rows.added.empty());
}

TEST_F(AddCurrencyDialog, EmptySymbolIsPromptedWithQuestionMarkWhichIsNoSymbolEither)
{
    type(QStringLiteral("2.5"));
    symbol()->setText(QString());
    // symbolText always gives three characters, with a blank for each empty position that text()
    // shows as '_'.
    EXPECT_EQ(symbol()->symbolText(), QStringLiteral("   "));

    click(button("Button1"));
    EXPECT_EQ(symbol()->text(), QStringLiteral("?__"));
    EXPECT_EQ(symbol()->symbolText(), QStringLiteral("?  "));
    EXPECT_TRUE(symbol()->hasFocus());
    EXPECT_TRUE(symbol()->mayBeLeft()); // incomplete, but not the user's edit
    EXPECT_EQ(rate()->text(), QStringLiteral("2.5"));

    // The field does not object to its own "?", but OK does.
    click(button("Button1"));
    EXPECT_EQ(symbol()->text(), QStringLiteral("?__"));
    EXPECT_TRUE(rows.added.empty());
    EXPECT_TRUE(errorBoxes.empty());

    // Typed without moving the caret or selecting anything, so the prompt must leave the field
    // ready for the first letter to replace the '?'.
    type(QStringLiteral("chf"));
    click(button("Button1"));
    ASSERT_EQ(rows.added.size(), 1u);
    EXPECT_EQ(rows.added[0].symbol, QStringLiteral("CHF"));
}

TEST_F(AddCurrencyDialog, SymbolTakesLettersInUpperCaseAndBeepsAwayTheRest)
{
    press(Qt::Key_Tab); // selects the whole symbol
    // Of the six keys only 'a' and 'b' are letters. The dropped ones use up no position, so B
    // comes right behind A.
    type(QStringLiteral("a1 ?_b"));
    EXPECT_EQ(symbol()->text(), QStringLiteral("AB_"));
    EXPECT_EQ(symbol()->symbolText(), QStringLiteral("AB "));
    // The umlaut fills the third position in upper case, and the x finds no room.
    type(QStringLiteral("\u00e4x"));
    EXPECT_EQ(symbol()->text(), QStringLiteral("AB\u00c4"));

    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Delete);
    EXPECT_EQ(symbol()->symbolText(), QStringLiteral("A \u00c4"));
    type(QStringLiteral("\u00df"));
    // The sharp s has no upper-case form of a single character, so it goes in as typed.
    EXPECT_EQ(symbol()->text(), QStringLiteral("A\u00df\u00c4"));
}

// Three letters fill the symbol; a fourth has no position to go to.
TEST_F(AddCurrencyDialog, SymbolTakesThreeLettersAndNoFourth)
{
    const struct {
        const char* typed;
        const char* shown;
    } typings[] = {{"ab", "AB_"}, {"abc", "ABC"}, {"abcd", "ABC"}};
    for (const auto& row : typings) {
        symbol()->setFocus();
        // Starts each round with the old symbol selected, so that the first letter replaces it.
        symbol()->selectAll();
        type(QString::fromLatin1(row.typed));
        EXPECT_EQ(symbol()->text(), QString::fromLatin1(row.shown)) << row.typed;
    }
}

TEST_F(AddCurrencyDialog, ProgramWritesKeepThreePositionsAndUndoTheUsersEdit)
{
    // Blanks and '_' both stand for an empty position, lower case is raised and a fourth character
    // is cut off. A write may also hold the '?' that typing refuses.
    const struct {
        const char* written;
        const char* shown;
        const char* read;
    } writes[] = {
        {"", "___", "   "},    {"?", "?__", "?  "},    {"A B", "A_B", "A B"},
        {"_y_", "_Y_", " Y "}, {"ABCD", "ABC", "ABC"},
    };
    // Each write has to start from the user's incomplete "XY_". Only then does mayBeLeft() turning
    // true show that the write ended the edit.
    ASSERT_NO_FATAL_FAILURE(editSymbolToIncomplete());
    for (const auto& write : writes) {
        symbol()->setText(QString::fromUtf8(write.written));
        EXPECT_EQ(symbol()->text(), QString::fromUtf8(write.shown)) << write.written;
        EXPECT_EQ(symbol()->symbolText(), QString::fromUtf8(write.read)) << write.written;
        // No longer the user's edit: it may be left even with empty positions.
        EXPECT_TRUE(symbol()->mayBeLeft()) << write.written;
        // The user's "XY_" again for the next write.
        symbol()->setText(QStringLiteral("XYZ"));
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        ASSERT_FALSE(symbol()->mayBeLeft());
    }
}

// A way of trying to leave the symbol field, as a function that gets the running test for its
// helpers.
struct LeaveRow {
    const char* name;
    std::function<void(AddCurrencyDialog&)> attempt;
};

class IncompleteSymbol : public AddCurrencyDialog, public testing::WithParamInterface<LeaveRow> {};

TEST_P(IncompleteSymbol, CannotBeLeftAndOkDoesNotRun)
{
    ASSERT_NO_FATAL_FAILURE(editSymbolToIncomplete());
    GetParam().attempt(*this);
    // Lets anything the attempt left in the event queue run before the state is examined.
    QCoreApplication::processEvents();

    // Exactly one box, even where an attempt could both move the focus and press a button.
    EXPECT_EQ(errorBoxes, std::vector<QString>{invalidInput});
    EXPECT_TRUE(symbol()->hasFocus());
    // The caret is at the first empty position, index 2 of "XY_".
    EXPECT_EQ(symbol()->cursorPosition(), 2);
    EXPECT_EQ(symbol()->text(), QStringLiteral("XY_"));
    EXPECT_EQ(rate()->text(), QString()) << "OK's checks ran";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(rows.added.empty());
}

// Return is among the refused ways although it would move no focus. The last row moves the focus
// by a call, so guarding the keys and the mouse alone would not do.
const LeaveRow leaveRows[] = {
    {"Tab", [](AddCurrencyDialog& test) { test.press(Qt::Key_Tab); }},
    {"Backtab", [](AddCurrencyDialog& test) { test.press(Qt::Key_Backtab, Qt::ShiftModifier); }},
    {"Enter", [](AddCurrencyDialog& test) { test.press(Qt::Key_Return); }},
    {"ClickOk", [](AddCurrencyDialog& test) { test.clickControl("Button1"); }},
    {"ClickCancel", [](AddCurrencyDialog& test) { test.clickControl("Button2"); }},
    {"ClickRate", [](AddCurrencyDialog& test) { test.clickControl("rate"); }},
    {"FocusMovedByProgram",
     [](AddCurrencyDialog& test) { test.dialog->findChild<QWidget*>("rate")->setFocus(); }},
};
INSTANTIATE_TEST_SUITE_P(Ways, IncompleteSymbol, testing::ValuesIn(leaveRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The real error box takes the activation away and gives it back; that is no
// new entry into the field.
TEST_F(AddCurrencyDialog, AnotherWindowInBetweenKeepsTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(editSymbolToIncomplete());
    {
        // In a block of its own, so that the other window is gone before the dialog is activated
        // again.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_TRUE(symbol()->hasFocus());

    // The edit must still count as the user's after the return, so leaving is refused as before.
    press(Qt::Key_Tab);
    EXPECT_EQ(errorBoxes, std::vector<QString>{invalidInput});
    press(Qt::Key_Escape);
    // If the return had counted as a new entry, Escape would bring back "XY_" instead of XYZ.
    EXPECT_EQ(symbol()->text(), QStringLiteral("XYZ"));
}

TEST_F(AddCurrencyDialog, CompletedOrUneditedSymbolMayBeLeft)
{
    ASSERT_NO_FATAL_FAILURE(editSymbolToIncomplete());
    // The q fills the empty third position and makes the symbol XYQ, which is complete, so Tab
    // goes on to Button1.
    type(QStringLiteral("q"));
    press(Qt::Key_Tab);
    EXPECT_TRUE(button("Button1")->hasFocus());

    // "?" written by OK is incomplete but unedited.
    rate()->setText(QStringLiteral("3"));
    symbol()->setText(QString());
    click(button("Button1"));
    ASSERT_TRUE(symbol()->hasFocus());
    click(rate());
    EXPECT_TRUE(rate()->hasFocus());
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(AddCurrencyDialog, EscRestoresTheSymbolOnEntryAndTheNextEscCancels)
{
    type(QStringLiteral("2.5"));
    ASSERT_NO_FATAL_FAILURE(editSymbolToIncomplete());
    // Makes the symbol complete again, yet it is still an edit. Escape therefore belongs to the
    // field first and not to the dialog.
    type(QStringLiteral("q"));
    ASSERT_EQ(symbol()->text(), QStringLiteral("XYQ"));

    press(Qt::Key_Escape);
    EXPECT_EQ(symbol()->text(), QStringLiteral("XYZ"));
    EXPECT_TRUE(dialog->isVisible());

    // Unedited again, so this Escape is the dialog's.
    press(Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(rows.added.empty());
    EXPECT_TRUE(errorBoxes.empty());
}

// A way of giving up the dialog, run with input that OK would accept.
struct CancelRow {
    const char* name;
    std::function<void(AddCurrencyDialog&)> cancel;
};

class Cancelling : public AddCurrencyDialog, public testing::WithParamInterface<CancelRow> {};

TEST_P(Cancelling, AddsNothing)
{
    // The rate and the symbol are both good, so a cancelling route that ran OK's code would add a
    // row and be noticed.
    type(QStringLiteral("2.5"));
    symbol()->setText(QStringLiteral("CHF"));
    GetParam().cancel(*this);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(rows.added.empty());
}

// Escape must cancel even with the focus on the OK button. The last row calls close() directly, as
// the window frame offers no button for it, and has to give the same result.
const CancelRow cancelRows[] = {
    {"ClickCancel", [](AddCurrencyDialog& test) { test.clickControl("Button2"); }},
    {"EscInRate", [](AddCurrencyDialog& test) { test.press(Qt::Key_Escape); }},
    {"EscOnOk",
     [](AddCurrencyDialog& test) {
         test.dialog->findChild<QWidget*>("Button1")->setFocus();
         test.press(Qt::Key_Escape);
     }},
    {"Close", [](AddCurrencyDialog& test) { test.dialog->close(); }},
};
INSTANTIATE_TEST_SUITE_P(Ways, Cancelling, testing::ValuesIn(cancelRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddCurrencyDialog, EnterInTheFieldsPressesNoButton)
{
    // Good input again: if Return reached the OK button, the dialog would add a row and close.
    type(QStringLiteral("2.5"));
    symbol()->setText(QStringLiteral("CHF"));
    // A QDialog hands Return to its default button unless something stops it, so both keys are
    // tried in both fields.
    for (const char* control : {"rate", "symbol"}) {
        dialog->findChild<QWidget*>(control)->setFocus();
        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(dialog->isVisible()) << control;
    }
    EXPECT_EQ(rate()->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(rows.added.empty());
}

// A button, the Enter key pressed on it, and whether that press adds a row.
struct EnterOnButton {
    const char* name;
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool adds;
};

class EnterOnAButton : public AddCurrencyDialog, public testing::WithParamInterface<EnterOnButton> {};

TEST_P(EnterOnAButton, PressesIt)
{
    type(QStringLiteral("2.5"));
    symbol()->setText(QStringLiteral("CHF"));
    // The button has to hold the focus itself; the same keys pressed in the fields do nothing.
    button(GetParam().button)->setFocus();
    press(GetParam().key, GetParam().modifiers);
    EXPECT_FALSE(dialog->isVisible());
    // Cancel closes the dialog just as OK does, so the number of rows is what tells the two apart.
    ASSERT_EQ(rows.added.size(), GetParam().adds ? 1u : 0u);
    if (GetParam().adds) {
        EXPECT_EQ(rows.added[0].symbol, QStringLiteral("CHF"));
        EXPECT_EQ(rows.added[0].rateText, QStringLiteral("2.5"));
    }
}

const EnterOnButton enterRows[] = {
    {"ReturnOnOk", "Button1", Qt::Key_Return, Qt::NoModifier, true},
    {"KeypadEnterOnOk", "Button1", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"ReturnOnCancel", "Button2", Qt::Key_Return, Qt::NoModifier, false},
    {"KeypadEnterOnCancel", "Button2", Qt::Key_Enter, Qt::KeypadModifier, false},
};
INSTANTIATE_TEST_SUITE_P(Keys, EnterOnAButton, testing::ValuesIn(enterRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddCurrencyDialog, RepeatedSymbolsAndManyCurrenciesEachAddOneRow)
{
    constexpr int count = 200;
    for (int i = 1; i <= count; ++i) {
        // The first round uses the showing that SetUp made.
        if (i > 1) {
            ASSERT_NO_FATAL_FAILURE(showDialog());
        }
        ASSERT_EQ(rate()->text(), QString());
        type(QString::number(i));
        // The symbol is typed once and stays from one showing to the next, so all 200 rows carry
        // ABC. The dialog accepts the repetition.
        if (i == 1) {
            press(Qt::Key_Tab);
            type(QStringLiteral("abc"));
        }
        click(button("Button1"));
        ASSERT_FALSE(dialog->isVisible()) << i;
    }
    ASSERT_EQ(rows.added.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows.added[i].symbol, QStringLiteral("ABC"));
        // The typing counted from 1, so row 0 holds "1" and row 199 holds "200".
        EXPECT_EQ(rows.added[i].rateText, QString::number(i + 1));
    }
}

TEST_F(AddCurrencyDialog, ModalShowingEndsWithCancelAfterOk)
{
    // Ends the showing made by SetUp, so that exec() below starts one of its own.
    click(button("Button2"));
    // Queued beforehand, since exec() does not return until the dialog closes. The timer fires
    // inside its event loop, when the dialog is already up.
    QTimer::singleShot(0, dialog.get(), [this] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        EXPECT_TRUE(rate()->hasFocus());
        type(QStringLiteral("2.5"));
        click(button("Button1"));
    });
    // Turns a dialog that stays open into a failure after five seconds instead of a test that
    // hangs. Both timers belong to the dialog and are dropped if it is destroyed first.
    QTimer::singleShot(5000, dialog.get(), [this] {
        ADD_FAILURE() << "the dialog did not close";
        dialog->reject();
    });
    // Rejected is also what the timeout gives, so the row count and the failure recorded there
    // tell the two endings apart.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    ASSERT_EQ(rows.added.size(), 1u);
    EXPECT_EQ(rows.added[0].symbol, QStringLiteral("XYZ"));
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first, because it reads the command line into the flags that the next check looks at.
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Has to exist before the first fixture makes a widget or touches the clipboard, and to last
    // until the tests have finished.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
