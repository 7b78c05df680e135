#include "app/menukeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace pelkin {
namespace {

// Qt puts a menu bar into its keyboard mode (an item highlighted, the keys
// held until Esc, then the focus given back) only when Alt is pressed and
// released alone; the same two key events are the one way in.
void enterMenuBar(QMainWindow& window)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &altUp);
}

void openMenu(QMainWindow& window, QMenu& menu)
{
    enterMenuBar(window);
    window.menuBar()->setActiveAction(menu.menuAction());
    if (!menu.actions().isEmpty())
        menu.setActiveAction(menu.actions().constFirst());
}

} // namespace

void addMenuKeys(QMainWindow& window, QMenu& currency1, QMenu& currency2)
{
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F10), &window), &QShortcut::activated, &window,
                     [&window] { enterMenuBar(window); });
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), &window), &QShortcut::activated, &window,
                     [&window, &currency1] { openMenu(window, currency1); });
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_2), &window), &QShortcut::activated, &window,
                     [&window, &currency2] { openMenu(window, currency2); });
}

} // namespace pelkin
