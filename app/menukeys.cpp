#include "app/menukeys.h"

#include "app/contrast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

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

// Fusion marks a bar item only while its menu is open, so the item that the
// keyboard highlights looked like every other. The bar has the focus exactly
// while the keyboard moves in it; its item is then drawn as an open one, in a
// highlight that stands at least 3:1 from the bar.
class KeyboardMenuBarStyle : public QProxyStyle {
public:
    KeyboardMenuBarStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    // The face's bar sets its items side by side, as narrow as their texts.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_MenuBarItemSpacing ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuBarItem || !item || !widget || !widget->hasFocus() ||
            !(item->state & State_Selected)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem marked(*item);
        marked.state |= State_Sunken;
        const QColor bar = item->palette.color(QPalette::Window);
        const QColor highlight = legibleOn(item->palette.color(QPalette::Highlight), bar, 3.0);
        marked.palette.setColor(QPalette::Highlight, highlight);
        marked.palette.setColor(QPalette::HighlightedText,
                                legibleOn(item->palette.color(QPalette::HighlightedText), highlight, 4.5));
        QProxyStyle::drawControl(element, &marked, painter, widget);
    }
};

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
    // Owned by the window, which outlives its menu bar.
    auto* style = new KeyboardMenuBarStyle;
    style->setParent(&window);
    window.menuBar()->setStyle(style);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F10), &window), &QShortcut::activated, &window,
                     [&window] { enterMenuBar(window); });
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), &window), &QShortcut::activated,
                     &window, [&window, &currency1] { openMenu(window, currency1); });
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_2), &window), &QShortcut::activated,
                     &window, [&window, &currency2] { openMenu(window, currency2); });
}

} // namespace pelkin
