#include "app/keytable.h"
#include "tests/guifixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pelkin::test {
namespace {

// A key of the window that the keyboard map leaves out, and its shortcut.
struct KeyShortcut {
    const char* control;
    QKeyCombination keys;
};

// The rows of the key table that have a shortcut.
std::vector<KeyShortcut> keyShortcuts()
{
    std::vector<KeyShortcut> shortcuts;
    for (const KeyControl& control : keyControls())
        if (control.shortcut != QKeyCombination())
            shortcuts.push_back({control.name, control.shortcut});
    return shortcuts;
}

// The character X11 and Wayland type with the keys: Ctrl with a letter gives
// its control character, F-keys and arrows none.
QString typedText(QKeyCombination keys)
{
    const int key = keys.key();
    if (keys.keyboardModifiers().testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 1));
    return {};
}

void pressShortcut(QWindow* window, QKeyCombination keys)
{
    QTest::sendKeyEvent(QTest::Click, window, keys.key(), typedText(keys), keys.keyboardModifiers());
}

struct Start {
    const char* name;
    const char* clicks;
};

// Memory 3, 2 + pending and 12,345 typed: every key changes something here.
constexpr Start busy{"Busy",
                     "SpeedButton3 btnms btnclear SpeedButton2 btnplus SpeedButton1 SpeedButton2 btncomma "
                     "SpeedButton3 SpeedButton4 SpeedButton5"};
// Empty memory: MR is disabled and ignores its shortcut as it ignores a click.
constexpr Start fresh{"EmptyMemory", "SpeedButton7"};

// What the user finds out of the memory: MR's state, what MR reads and what
// equals then gives.
class MemoryObserver : public GuiTest {
protected:
    std::string memoryAndEquals()
    {
        auto* mr = find<QAbstractButton>("btnmr");
        std::string seen = mr->isEnabled() ? "|MR on|" : "|MR off|";
        if (mr->isEnabled())
            click("btnmr");
        seen += display().toStdString();
        click("btnequals");
        return seen + '|' + display().toStdString();
    }
};

class ShortcutKey : public MemoryObserver,
                    public ::testing::WithParamInterface<std::tuple<char, KeyShortcut, Start>> {
protected:
    // What the user can find out: the display, then the memory and equals.
    std::string observe()
    {
        // Read before MR and equals change it.
        const std::string seen = display().toStdString();
        return seen + memoryAndEquals();
    }
};

TEST_P(ShortcutKey, HasExactlyTheEffectOfItsKey)
{
    const auto [locale, shortcut, start] = GetParam();
    openWindow(locale);
    click(start.clicks);
    const std::string untouched = observe();

    openWindow(locale);
    click(start.clicks);
    click(shortcut.control);
    const std::string clicked = observe();

    openWindow(locale);
    click(start.clicks);
    pressShortcut(window->windowHandle(), shortcut.keys);
    EXPECT_EQ(observe(), clicked);
    EXPECT_TRUE(takeErrorBoxes().isEmpty());
    if (std::string_view(start.name) == busy.name) {
        EXPECT_NE(clicked, untouched) << "the start shows nothing of " << shortcut.control;
    }
}

std::string shortcutName(const ::testing::TestParamInfo<std::tuple<char, KeyShortcut, Start>>& info)
{
    const auto& [locale, shortcut, start] = info.param;
    return std::string(shortcut.control) + start.name + (locale == ',' ? "Comma" : "Point");
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, ShortcutKey,
                         ::testing::Combine(::testing::Values(',', '.'), ::testing::ValuesIn(keyShortcuts()),
                                            ::testing::Values(busy, fresh)),
                         shortcutName);

// The keyboard map as the README and the manual page give it, written out
// here rather than read from the key table, so that a key the table binds to
// the wrong control fails: each key and the control (or menu item) it presses.
struct MapRow {
    const char* name;
    char separator;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
    const char* presses;
};

void PrintTo(const MapRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr Qt::KeyboardModifiers noKeys = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrlKey = Qt::ControlModifier;

constexpr MapRow keyboardMap[] = {
    {"Digit0", ',', Qt::Key_0, noKeys, u"0", "SpeedButton0"},
    {"Digit1", ',', Qt::Key_1, noKeys, u"1", "SpeedButton1"},
    {"Digit2", ',', Qt::Key_2, noKeys, u"2", "SpeedButton2"},
    {"Digit3", ',', Qt::Key_3, noKeys, u"3", "SpeedButton3"},
    {"Digit4", ',', Qt::Key_4, noKeys, u"4", "SpeedButton4"},
    {"Digit5", ',', Qt::Key_5, noKeys, u"5", "SpeedButton5"},
    {"Digit6", ',', Qt::Key_6, noKeys, u"6", "SpeedButton6"},
    {"Digit7", ',', Qt::Key_7, noKeys, u"7", "SpeedButton7"},
    {"Digit8", ',', Qt::Key_8, noKeys, u"8", "SpeedButton8"},
    {"Digit9", ',', Qt::Key_9, noKeys, u"9", "SpeedButton9"},
    {"CommaUnderComma", ',', Qt::Key_Comma, noKeys, u",", "btncomma"},
    {"PointUnderPoint", '.', Qt::Key_Period, noKeys, u".", "btncomma"},
    {"Plus", ',', Qt::Key_Plus, noKeys, u"+", "btnplus"},
    {"Minus", ',', Qt::Key_Minus, noKeys, u"-", "btnminus"},
    {"Asterisk", ',', Qt::Key_Asterisk, noKeys, u"*", "btnmultiply"},
    {"Slash", ',', Qt::Key_Slash, noKeys, u"/", "btndivide"},
    {"Equals", ',', Qt::Key_Equal, noKeys, u"=", "btnequals"},
    {"Enter", ',', Qt::Key_Return, noKeys, u"\r", "btnequals"},
    {"Percent", ',', Qt::Key_Percent, noKeys, u"%", "btnprozent"},
    {"At", ',', Qt::Key_At, noKeys, u"@", "btnsquareroot"},
    {"Backspace", ',', Qt::Key_Backspace, noKeys, u"\b", "backspace"},
    {"Delete", ',', Qt::Key_Delete, noKeys, u"\x7f", "btnce"},
    {"Esc", ',', Qt::Key_Escape, noKeys, u"\x1b", "btnclear"},
    {"F9", ',', Qt::Key_F9, noKeys, u"", "btnneg"},
    {"CtrlL", ',', Qt::Key_L, ctrlKey, u"\x0c", "btnmc"},
    {"CtrlR", ',', Qt::Key_R, ctrlKey, u"\x12", "btnmr"},
    {"CtrlS", ',', Qt::Key_S, ctrlKey, u"\x13", "btnms"},
    {"CtrlP", ',', Qt::Key_P, ctrlKey, u"\x10", "btnmplus"},
    {"CtrlD", ',', Qt::Key_D, ctrlKey, u"\x04", "round"},
    {"CtrlShiftD", ',', Qt::Key_D, ctrlKey | Qt::ShiftModifier, u"\x04", "display1"},
    {"CtrlRight", ',', Qt::Key_Right, ctrlKey, u"", "dmeuro"},
    {"CtrlLeft", ',', Qt::Key_Left, ctrlKey, u"", "eurodm"},
    {"CtrlC", ',', Qt::Key_C, ctrlKey, u"\x03", "Copy1"},
    {"CtrlV", ',', Qt::Key_V, ctrlKey, u"\x16", "Paste1"},
};

// Presses a control, or triggers a menu item, by its name, and tells what the
// user can find out afterwards.
class KeyObserver : public MemoryObserver {
protected:
    void pressControl(const char* name)
    {
        if (auto* item = window->findChild<QAction*>(QString::fromLatin1(name)))
            item->trigger();
        else
            click(name);
    }

    void pressMapped(const MapRow& row) { pressKey(row.key, QString::fromUtf16(row.text), row.modifiers); }

    // The display, the clipboard, then the memory and equals.
    std::string observe()
    {
        const std::string seen =
            display().toStdString() + '|' + QGuiApplication::clipboard()->text().toStdString();
        return seen + memoryAndEquals();
    }
};

class KeyboardMap : public KeyObserver, public ::testing::WithParamInterface<MapRow> {
protected:
    // Memory 3, the clipboard 77, 2 + pending and 12 typed (or 12,5: there the
    // separator and the decimal click show what they do).
    void start(const char* typed)
    {
        openWindow(GetParam().separator);
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        click("SpeedButton3 btnms btnclear SpeedButton2 btnplus");
        type(localized(typed, GetParam().separator));
    }
};

TEST_P(KeyboardMap, EachKeyPressesTheControlTheManualNames)
{
    const MapRow& row = GetParam();
    bool shows = false;
    for (const char* typed : {"12", "12,5"}) {
        start(typed);
        const std::string untouched = observe();

        start(typed);
        pressControl(row.presses);
        const std::string clicked = observe();

        start(typed);
        pressMapped(row);
        EXPECT_EQ(observe(), clicked) << "after " << typed;
        shows = shows || clicked != untouched;
    }
    EXPECT_TRUE(shows) << "neither start shows what " << row.presses << " does";
    EXPECT_TRUE(takeErrorBoxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ReadmeAndManual, KeyboardMap, ::testing::ValuesIn(keyboardMap),
                         [](const auto& row) { return std::string(row.param.name); });

// Each way the calculator can fail, and the state the behaviour says it
// leaves: "error" clears the calculation and keeps the memory, a paste without
// text and a refused rate change nothing. From there every key of the map
// must act as from that state reached without the failure.
class AfterFailure;

struct Failure {
    const char* name;
    std::function<void(AfterFailure&)> calm; // the state the failure leaves, reached without it
    std::function<void(AfterFailure&)> fail;
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

class AfterFailure : public KeyObserver, public ::testing::WithParamInterface<std::tuple<Failure, MapRow>> {
public:
    void clickOn(const char* names) { click(names); }
    void paste(const QString& text)
    {
        if (text.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(text);
        trigger("Paste1");
    }
    void switchSeparator() { separator = separator == ',' ? '.' : ','; }
    // The rate texts keep the separator of start-up: under the other one they
    // are unreadable.
    void selectUnreadableRate()
    {
        switchSeparator();
        trigger("ITL1");
        EXPECT_EQ(takeErrorBoxes().size(), 1);
    }
    void addRow(const char* rate)
    {
        window->appendCurrencyRow(QStringLiteral("XAU"), QString::fromLatin1(rate), window.get());
    }
    void selectAddedRow()
    {
        trigger("XAU1");
        EXPECT_EQ(takeErrorBoxes().size(), 1);
    }

protected:
    // Memory 3, 2 + 5 pending, then the failure or the state it leaves; the
    // clipboard 77 for the key.
    std::string pressAfter(bool failing)
    {
        const auto& [failure, row] = GetParam();
        openWindow(row.separator);
        click("SpeedButton3 btnms btnclear SpeedButton2 btnplus SpeedButton5");
        (failing ? failure.fail : failure.calm)(*this);
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        pressMapped(row);
        return observe();
    }
};

// "error" stands where the cleared calculator shows 0, until a number comes;
// everything else is as without the failure.
std::string asCleared(std::string seen)
{
    for (std::size_t at = 0; (at = seen.find("error ", at)) != std::string::npos;)
        seen.replace(at, 6, "0 ");
    return seen;
}

TEST_P(AfterFailure, EveryKeyActsAsWithoutIt)
{
    const std::string calm = pressAfter(false);
    ASSERT_EQ(calm.find("error"), std::string::npos) << calm;
    EXPECT_EQ(asCleared(pressAfter(true)), calm);
    EXPECT_TRUE(takeErrorBoxes().isEmpty());
}

const Failure failures[] = {
    {"DivisionByZero", [](AfterFailure& t) { t.clickOn("btnclear"); },
     [](AfterFailure& t) { t.clickOn("btndivide btnce btnequals"); }},
    {"PastedWords", [](AfterFailure& t) { t.clickOn("btnclear"); },
     [](AfterFailure& t) { t.paste(QStringLiteral("abc")); }},
    {"PastedTooLong", [](AfterFailure& t) { t.clickOn("btnclear"); },
     [](AfterFailure& t) { t.paste(QString(19, u'9')); }},
    {"ConversionOverflow", [](AfterFailure& t) { t.clickOn("btnclear"); },
     [](AfterFailure& t) {
         t.paste(QStringLiteral("1E4932"));
         t.clickOn("eurodm");
     }},
    {"PasteWithoutText", [](AfterFailure&) {}, [](AfterFailure& t) { t.paste(QString()); }},
    {"UnreadableRate", [](AfterFailure& t) { t.switchSeparator(); },
     [](AfterFailure& t) { t.selectUnreadableRate(); }},
    {"RefusedRate", [](AfterFailure& t) { t.addRow("1,2,3"); },
     [](AfterFailure& t) {
         t.addRow("1,2,3");
         t.selectAddedRow();
     }},
};

INSTANTIATE_TEST_SUITE_P(FailuresAndKeys, AfterFailure,
                         ::testing::Combine(::testing::ValuesIn(failures), ::testing::ValuesIn(keyboardMap)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
                         });

TEST_F(GuiTest, ShortcutsLeaveCtrlCCtrlVCtrlMAndCtrlHAsTheyWere)
{
    QList<QKeySequence> taken;
    for (const KeyShortcut& shortcut : keyShortcuts())
        taken << QKeySequence(shortcut.keys);
    for (QKeyCombination kept :
         {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::Key_H})
        EXPECT_FALSE(taken.contains(QKeySequence(kept))) << QKeySequence(kept).toString().toStdString();

    // Ctrl+M types Return and Ctrl+H Backspace: the key map's meaning stays.
    type("5+3");
    pressKey(Qt::Key_M, QStringLiteral("\r"), Qt::ControlModifier);
    EXPECT_EQ(display(), "8 ");
    EXPECT_FALSE(find<QAbstractButton>("btnmr")->isEnabled());
    type("123");
    pressKey(Qt::Key_H, QStringLiteral("\b"), Qt::ControlModifier);
    EXPECT_EQ(display(), "12 ");
}

TEST_F(GuiTest, EveryShortcutIsNamedInTooltipAndDescription)
{
    QStringList seen;
    for (const KeyShortcut& shortcut : keyShortcuts()) {
        const QString keys = QKeySequence(shortcut.keys).toString(QKeySequence::NativeText);
        EXPECT_FALSE(seen.contains(keys)) << keys.toStdString() << " twice";
        seen << keys;
        const QWidget* control = find(shortcut.control);
        ASSERT_TRUE(control);
        EXPECT_TRUE(control->toolTip().endsWith(QStringLiteral("key ") + keys))
            << control->toolTip().toStdString();
        EXPECT_EQ(control->accessibleDescription(), control->toolTip());
    }
    EXPECT_EQ(find("btnmr")->toolTip(), QStringLiteral("read memory, key Ctrl+R"));
    EXPECT_EQ(find("btnneg")->toolTip(), QStringLiteral("key F9"));
}

// The hint is all a user learns of the key: typing what it names, as a
// keyboard types that character, must press the button.
TEST_F(GuiTest, SquareRootHintNamesTheKeyThatPressesIt)
{
    const QWidget* root = find("btnsquareroot");
    ASSERT_TRUE(root);
    const QString hint = root->toolTip();
    ASSERT_TRUE(hint.startsWith(QStringLiteral("key "))) << hint.toStdString();
    const QKeySequence named = QKeySequence::fromString(hint.mid(4), QKeySequence::NativeText);
    ASSERT_EQ(named.count(), 1) << hint.toStdString();
    const QKeyCombination keys = named[0];
    ASSERT_LT(keys.key(), Qt::Key_Escape) << "a typed key types a character";

    type("9");
    click("btnsquareroot");
    const QString clicked = display();
    ASSERT_NE(clicked, "9 ");

    openWindow(',');
    type("9");
    pressKey(keys.key(), QString(QChar(char16_t(keys.key()))), keys.keyboardModifiers());
    EXPECT_EQ(display(), clicked) << hint.toStdString();
}

// A held key repeats: each repeat is one click, none queues and none is lost.
TEST_F(GuiTest, FloodsAndAutoRepeatCountEveryPress)
{
    type("5");
    for (int i = 0; i < 7; ++i)
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, {}, i > 0);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(display(), "-5 ");

    for (int i = 0; i < 50; ++i)
        pressShortcut(window->windowHandle(), Qt::CTRL | Qt::Key_P);
    pressShortcut(window->windowHandle(), Qt::CTRL | Qt::Key_R);
    EXPECT_EQ(display(), "-250 ");
}

} // namespace
} // namespace pelkin::test
