/*
 * Walks the key table once, from typed keys to shortcuts, and ties each entry to the control that
 * formControl finds in the window. Controls must exist and carry their own tooltips before
 * addShortcuts runs, because an entry without a control is skipped and key names are appended to
 * the hint already there.
 */
#include "app/shortcuts.h"

#include "app/displaypanel.h"
#include "app/keytable.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pelkin {
namespace {

void nameInHint(QWidget& control, const QKeySequence& keys)
{
    const QString key = QStringLiteral("key ") + keys.toString(QKeySequence::NativeText);
    const QString hint = control.toolTip();
    control.setToolTip(hint.isEmpty() ? key : hint + QStringLiteral(", ") + key);
}

} // namespace

void addShortcuts(QWidget& window)
{
    for (const KeyControl& entry : keyControls()) {
        if (entry.hintNamesTyped) {
            // Qt names a key that types a character by that character.
            const char typed = keyRow(std::get<Key>(entry.action)).typedBy.front();
            // Going through unsigned char keeps a character above 0x7f from turning into a
            // negative key code.
            if (QWidget* control = formControl(window, entry))
                nameInHint(*control, QKeySequence(static_cast<Qt::Key>(static_cast<unsigned char>(typed))));
        }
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
        nameInHint(*control, keys);
        // Copied only after nameInHint, so that the description includes the shortcut.
        control->setAccessibleDescription(control->toolTip());
    }
}

} // namespace pelkin
