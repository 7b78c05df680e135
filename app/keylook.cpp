/*
 * Sets palettes, fonts and glyphs on the window's controls. For the keys it works in two passes:
 * each push button under the panel first gets the plain look, then the rows of the key table add
 * glyphs and replace that look where the face is a blue one. A button without a row thus stays
 * plain. Palette changes go into the active, inactive and disabled groups alike, so the look holds
 * when the window loses focus.
 */
#include "app/keylook.h"

#include "app/contrast.h"
#include "app/glyphs.h"
#include "app/keytable.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace pelkin {
namespace {

void setPixelFont(QWidget& widget, int pixels, bool bold)
{
    // Starting from the widget's own font keeps its family and other attributes.
    QFont font = widget.font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget.setFont(font);
}

int captionPixels(Face face)
{
    switch (face) {
    case Face::blue8:
        return 8;
    case Face::blue21:
        return 21;
    case Face::blue27:
        return 27;
    case Face::window:
    case Face::blue13:
        break;
    }
    // Window captions and blue13 share this size; a new Face without a case would end up here too.
    return 13;
}

constexpr QPalette::ColorGroup allGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The panel's ground is the palette's dark shade, and its raised edge is shaded
// from that ground rather than from the window colour.
QPalette panelPalette(const QPalette& window)
{
    QPalette panel = window;
    for (const QPalette::ColorGroup group : allGroups) {
        // Read from `window`, because Dark in `panel` is overwritten below. A ground of HSV value
        // 120 gives about 138 for Light, 128 for Midlight, 80 for Dark and 40 for Shadow.
        const QColor ground = window.color(group, QPalette::Dark);
        panel.setColor(group, QPalette::Window, ground);
        panel.setColor(group, QPalette::Light, ground.lighter(115));
        panel.setColor(group, QPalette::Midlight, ground.lighter(107));
        panel.setColor(group, QPalette::Dark, ground.darker(150));
        panel.setColor(group, QPalette::Shadow, ground.darker(300));
    }
    return panel;
}

// A key is drawn in the window's palette, not the panel's, with its caption's colours.
void setKeyPalette(QWidget& key, const QPalette& window, const QColor& enabled, const QColor& disabled)
{
    QPalette palette = window;
    for (const QPalette::ColorGroup group : allGroups) {
        // These colours equal the copied ones, but setting them marks the roles as the key's own.
        // Unmarked roles would be inherited from the panel, and the key would take on its dark
        // ground.
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow})
            palette.setColor(group, role, window.color(group, role));
        palette.setColor(group, QPalette::ButtonText, group == QPalette::Disabled ? disabled : enabled);
    }
    key.setPalette(palette);
}

} // namespace

void dressKeys(QWidget& keyPanel)
{
    // Copied before the panel gets its darker palette, since the keys are shaded from it. A second
    // call would start from the darkened one.
    const QPalette window = keyPanel.palette();
    const KeyColours colours = keyColours(window);
    keyPanel.setPalette(panelPalette(window));
    keyPanel.setAutoFillBackground(true);
    for (QPushButton* key : keyPanel.findChildren<QPushButton*>()) {
        setPixelFont(*key, captionPixels(Face::window), false);
        setKeyPalette(*key, window, colours.window, colours.disabled);
    }
    for (const KeyControl& control : keyControls()) {
        // The display's row has no face and is skipped; the cast also gives null for a control
        // that is no push button.
        auto* key = control.face ? qobject_cast<QPushButton*>(formControl(keyPanel, control)) : nullptr;
        if (!key)
            continue;
        if (control.glyph)
            key->setIcon(glyphIcon(*control.glyph, colours.blue));
        if (*control.face != Face::window) {
            setPixelFont(*key, captionPixels(*control.face), true);
            setKeyPalette(*key, window, colours.blue, colours.disabled);
        }
    }
}

void dressDisplay(QLabel& display)
{
    QPalette palette = display.palette();
    for (const QPalette::ColorGroup group : allGroups) {
        palette.setColor(group, QPalette::Window, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::green);
        // The sunken edge: grey above and left, a lighter grey below and right.
        palette.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Light, QColor(192, 192, 192));
    }
    display.setPalette(palette);
    // Without this a plain label would not paint its Window colour.
    display.setAutoFillBackground(true);
    setPixelFont(display, 27, true);
}

void dressMenuBar(QMenuBar& bar)
{
    setPixelFont(bar, 11, false);
}

} // namespace pelkin
