#include "app/keytable.h"

#include <QWidget>

#include <algorithm>

namespace pelkin {
namespace {

constexpr QKeyCombination none{};
constexpr auto window = Face::window;
constexpr auto blue = Face::blue13;

// A typed key that the control's hint names.
constexpr TypedKeys hinted(Qt::Key key)
{
    TypedKeys keys{key};
    keys.hinted = true;
    return keys;
}

constexpr KeyControl controls[] = {
    {"SpeedButton0", Key::digit0, {Qt::Key_0}, none, {}, window},
    {"SpeedButton1", Key::digit1, {Qt::Key_1}, none, {}, window},
    {"SpeedButton2", Key::digit2, {Qt::Key_2}, none, {}, window},
    {"SpeedButton3", Key::digit3, {Qt::Key_3}, none, {}, window},
    {"SpeedButton4", Key::digit4, {Qt::Key_4}, none, {}, window},
    {"SpeedButton5", Key::digit5, {Qt::Key_5}, none, {}, window},
    {"SpeedButton6", Key::digit6, {Qt::Key_6}, none, {}, window},
    {"SpeedButton7", Key::digit7, {Qt::Key_7}, none, {}, window},
    {"SpeedButton8", Key::digit8, {Qt::Key_8}, none, {}, window},
    {"SpeedButton9", Key::digit9, {Qt::Key_9}, none, {}, window},
    {"btncomma", Key::separator, {Qt::Key_Comma, Qt::Key_Period}, none, {}, window},
    {"btnplus", Key::plus, {Qt::Key_Plus}, none, {}, Face::blue21},
    {"btnminus", Key::minus, {Qt::Key_Minus}, none, {}, Face::blue27},
    {"btnmultiply", Key::multiply, {Qt::Key_Asterisk}, none, {}, Face::blue21},
    {"btndivide", Key::divide, {Qt::Key_Slash}, none, {}, blue},
    {"btnequals", Key::equals, {Qt::Key_Equal, Qt::Key_Return, Qt::Key_Enter}, none, {}, Face::blue27},
    {"btnprozent", Key::percent, {Qt::Key_Percent}, none, {}, blue},
    {"btnsquareroot", Key::squareRoot, hinted(Qt::Key_At), none, Glyph::squareRoot, Face::blue8},
    {"btnneg", Key::changeSign, {}, Qt::Key_F9, {}, window},
    {"backspace", Key::backspace, {Qt::Key_Backspace}, none, Glyph::backspace, window},
    {"btnce", Key::clearEntry, {Qt::Key_Delete}, none, {}, blue},
    {"btnclear", Key::clear, {Qt::Key_Escape}, none, {}, blue},
    {"btnmc", Key::memoryClear, {}, Qt::CTRL | Qt::Key_L, {}, blue},
    {"btnmr", Key::memoryRecall, {}, Qt::CTRL | Qt::Key_R, {}, blue},
    {"btnms", Key::memoryStore, {}, Qt::CTRL | Qt::Key_S, {}, blue},
    {"btnmplus", Key::memoryAdd, {}, Qt::CTRL | Qt::Key_P, {}, blue},
    {"round", Key::round, {}, Qt::CTRL | Qt::Key_D, {}, blue},
    {"display1", Key::displayClick, {}, Qt::CTRL | Qt::SHIFT | Qt::Key_D, {}, {}},
    {"dmeuro", Conversion::toCurrency2, {}, Qt::CTRL | Qt::Key_Right, {}, blue},
    {"eurodm", Conversion::toCurrency1, {}, Qt::CTRL | Qt::Key_Left, {}, blue},
};

// Each Qt key presses one control at most, and only a key of the calculator.
constexpr bool keyboardMapIsOneToOne()
{
    for (const KeyControl& control : controls) {
        if (control.typed.count != 0 && !std::holds_alternative<Key>(control.action))
            return false;
        for (const Qt::Key key : control.typed.list())
            for (const KeyControl& other : controls)
                if (&other != &control && std::ranges::find(other.typed.list(), key) != other.typed.list().end())
                    return false;
    }
    return true;
}
static_assert(keyboardMapIsOneToOne());

} // namespace

std::span<const KeyControl> keyControls()
{
    return controls;
}

std::optional<Key> mappedKey(int qtKey, char separator)
{
    for (const KeyControl& control : controls) {
        if (std::ranges::find(control.typed.list(), qtKey) == control.typed.list().end())
            continue;
        const Key key = std::get<Key>(control.action);
        // Qt's codes for comma and period are the characters' own.
        if (key == Key::separator && qtKey != static_cast<unsigned char>(separator))
            return std::nullopt;
        return key;
    }
    return std::nullopt;
}

QWidget* formControl(const QWidget& form, const KeyControl& control)
{
    QWidget* widget = form.findChild<QWidget*>(QLatin1String(control.name));
    Q_ASSERT_X(widget, control.name, "a key the form does not have");
    return widget;
}

} // namespace pelkin
