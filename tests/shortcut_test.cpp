#include "app/keytable.h"
#include "tests/guifixture.h"

#include <QKeySequence>
#include <QTest>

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

class ShortcutKey : public GuiTest,
                    public ::testing::WithParamInterface<std::tuple<char, KeyShortcut, Start>> {
protected:
    // What the user can find out: the display, MR's state, what MR reads and
    // what equals then gives.
    std::string observe()
    {
        std::string seen = display().toStdString();
        auto* mr = find<QAbstractButton>("btnmr");
        seen += mr->isEnabled() ? "|MR on|" : "|MR off|";
        if (mr->isEnabled())
            click("btnmr");
        seen += display().toStdString();
        click("btnequals");
        return seen + '|' + display().toStdString();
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
