#include "app/shortcuts.h"

#include "app/displaypanel.h"
#include "app/keytable.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pelkin {

void addShortcuts(QWidget& window)
{
    for (const KeyControl& entry : keyControls()) {
        if (entry.shortcut == QKeyCombination())
            continue;
        QWidget* control = formControl(window, entry);
        if (!control)
            continue;
        const QKeySequence keys(entry.shortcut);
        auto* shortcut = new QShortcut(keys, &window);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        else if (auto* display = qobject_cast<DisplayPanel*>(control))
            QObject::connect(shortcut, &QShortcut::activated, display, &DisplayPanel::click);
        const QString key = QStringLiteral("key ") + keys.toString(QKeySequence::NativeText);
        const QString hint = control->toolTip();
        control->setToolTip(hint.isEmpty() ? key : hint + QStringLiteral(", ") + key);
        control->setAccessibleDescription(control->toolTip());
    }
}

} // namespace pelkin
