#include "app/shortcuts.h"

#include "app/displaypanel.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pelkin {

namespace {

constexpr KeyShortcut shortcuts[] = {
    {"btnneg", Qt::Key_F9},
    {"btnmc", Qt::CTRL | Qt::Key_L},
    {"btnmr", Qt::CTRL | Qt::Key_R},
    {"btnms", Qt::CTRL | Qt::Key_S},
    {"btnmplus", Qt::CTRL | Qt::Key_P},
    {"round", Qt::CTRL | Qt::Key_D},
    {"display1", Qt::CTRL | Qt::SHIFT | Qt::Key_D},
    {"dmeuro", Qt::CTRL | Qt::Key_Right},
    {"eurodm", Qt::CTRL | Qt::Key_Left},
};

} // namespace

std::span<const KeyShortcut> keyShortcuts()
{
    return shortcuts;
}

void addShortcuts(QWidget& window)
{
    for (const KeyShortcut& entry : shortcuts) {
        QWidget* control = window.findChild<QWidget*>(QLatin1String(entry.control));
        if (!control)
            continue;
        const QKeySequence keys(entry.keys);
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
