#include "app/keylook.h"

#include "app/contrast.h"
#include "app/glyphs.h"
#include "app/keytable.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

namespace pelkin {

void dressKeys(QWidget& keyPanel)
{
    const KeyColours colours = keyColours(keyPanel.palette());
    QStringList blueFaces;
    for (const KeyControl& control : keyControls()) {
        if (!control.face)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(formControl(keyPanel, control));
        if (!button)
            continue;
        button->setProperty("face", faceName(*control.face));
        if (control.glyph)
            button->setIcon(glyphIcon(*control.glyph, colours.blue));
        const QString face = QStringLiteral("QPushButton[face=\"%1\"]").arg(QLatin1String(faceName(*control.face)));
        if (*control.face != Face::window && !blueFaces.contains(face))
            blueFaces += face;
    }

    if (!isDarkPalette(keyPanel.palette()))
        return;
    // The disabled rule comes last, so that it wins over a face of equal weight.
    keyPanel.setStyleSheet(QStringLiteral("QPushButton { color: %1; } %2 { color: %3; } QPushButton:disabled { color: %4; }")
                               .arg(colours.window.name(), blueFaces.join(u','), colours.blue.name(),
                                    colours.disabled.name()));
}

} // namespace pelkin
