/*
 * Holds the table that ties each control's name to its action, shortcut, glyph and face. A
 * compile-time check goes over the rows whose hint names a typed character, keyControls() hands
 * the table out as a read-only view, and formControl() turns a row into the widget of that name.
 * Rows refer to controls by name only, so one table serves whatever form is passed in.
 */
#include "app/keytable.h"

#include <QWidget>

namespace pelkin {
namespace {

constexpr QKeyCombination none{};
constexpr auto window = Face::window;
constexpr auto blue = Face::blue13;

// The control's hint names the character that types its key.
constexpr bool typedInHint = true;

// The columns follow KeyControl's fields by position; {} means false for the hint and no value for
// glyph or face. A name must equal the object name in the form, or the lookup finds nothing.
constexpr KeyControl controls[] = {
    {"SpeedButton0", Key::digit0, {}, none, {}, window},
    {"SpeedButton1", Key::digit1, {}, none, {}, window},
    {"SpeedButton2", Key::digit2, {}, none, {}, window},
    {"SpeedButton3", Key::digit3, {}, none, {}, window},
    {"SpeedButton4", Key::digit4, {}, none, {}, window},
    {"SpeedButton5", Key::digit5, {}, none, {}, window},
    {"SpeedButton6", Key::digit6, {}, none, {}, window},
    {"SpeedButton7", Key::digit7, {}, none, {}, window},
    {"SpeedButton8", Key::digit8, {}, none, {}, window},
    {"SpeedButton9", Key::digit9, {}, none, {}, window},
    {"btncomma", Key::separator, {}, none, {}, window},
    {"btnplus", Key::plus, {}, none, {}, Face::blue21},
    {"btnminus", Key::minus, {}, none, {}, Face::blue27},
    {"btnmultiply", Key::multiply, {}, none, {}, Face::blue21},
    {"btndivide", Key::divide, {}, none, {}, blue},
    {"btnequals", Key::equals, {}, none, {}, Face::blue27},
    {"btnprozent", Key::percent, {}, none, {}, blue},
    {"btnsquareroot", Key::squareRoot, typedInHint, none, Glyph::squareRoot, Face::blue8},
    {"btnneg", Key::changeSign, {}, Qt::Key_F9, {}, window},
    {"backspace", Key::backspace, {}, none, Glyph::backspace, window},
    {"btnce", Key::clearEntry, {}, none, {}, blue},
    {"btnclear", Key::clear, {}, none, {}, blue},
    {"btnmc", Key::memoryClear, {}, Qt::CTRL | Qt::Key_L, {}, blue},
    {"btnmr", Key::memoryRecall, {}, Qt::CTRL | Qt::Key_R, {}, blue},
    {"btnms", Key::memoryStore, {}, Qt::CTRL | Qt::Key_S, {}, blue},
    {"btnmplus", Key::memoryAdd, {}, Qt::CTRL | Qt::Key_P, {}, blue},
    {"round", Key::round, {}, Qt::CTRL | Qt::Key_D, {}, blue},
    {"display1", Key::displayClick, {}, Qt::CTRL | Qt::SHIFT | Qt::Key_D, {}, {}},
    {"dmeuro", Conversion::toCurrency2, {}, Qt::CTRL | Qt::Key_Right, {}, blue},
    {"eurodm", Conversion::toCurrency1, {}, Qt::CTRL | Qt::Key_Left, {}, blue},
};

// A hint names a key by the character it types, which must be one Qt names a key by.
constexpr bool hintsNameTypedCharacters()
{
    for (const KeyControl& control : controls) {
        if (!control.hintNamesTyped)
            continue;
        // Null for a row that holds a Conversion, so such a row fails the check if its hint flag
        // is set.
        const Key* key = std::get_if<Key>(&control.action);
        // Emptiness is tested before front(), which needs a character to return. The comparison
        // turns down the space and control characters; '!' is the lowest that passes.
        if (!key || keyRow(*key).typedBy.empty() || keyRow(*key).typedBy.front() <= ' ')
            return false;
    }
    return true;
}
static_assert(hintsNameTypedCharacters());

} // namespace

std::span<const KeyControl> keyControls()
{
    // The array lives as long as the program, so the span never dangles.
    return controls;
}

QWidget* formControl(const QWidget& form, const KeyControl& control)
{
    // Searches children at any depth, so a control may sit inside a nested panel.
    QWidget* widget = form.findChild<QWidget*>(QLatin1String(control.name));
    // Does nothing in a build without Qt's assertions; the caller then gets null.
    Q_ASSERT_X(widget, control.name, "a key the form does not have");
    return widget;
}

} // namespace pelkin
