#include "app/keylook.h"

#include "app/contrast.h"
#include "app/glyphs.h"

#include <QAbstractButton>
#include <QWidget>

namespace pelkin {

void dressKeys(QWidget& keyPanel)
{
    const KeyColours colours = keyColours(keyPanel.palette());
    const struct {
        const char* key;
        Glyph glyph;
    } glyphKeys[] = {{"btnsquareroot", Glyph::squareRoot}, {"backspace", Glyph::backspace}};
    for (const auto& [key, glyph] : glyphKeys)
        if (auto* button = keyPanel.findChild<QAbstractButton*>(QLatin1String(key)))
            button->setIcon(glyphIcon(glyph, colours.blue));

    if (!isDarkPalette(keyPanel.palette()))
        return;
    const QString blue = colours.blue.name();
    keyPanel.setStyleSheet(QStringLiteral("QPushButton { color: %1; }"
                                          "QPushButton[face=\"blue8\"], QPushButton[face=\"blue13\"],"
                                          "QPushButton[face=\"blue21\"], QPushButton[face=\"blue27\"] { color: %2; }"
                                          "QPushButton:disabled { color: %3; }")
                               .arg(colours.window.name(), blue, colours.disabled.name()));
}

} // namespace pelkin
