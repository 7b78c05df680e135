#include "app/menukeys.h"

#include "app/contrast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace pelkin {
namespace {

// Fusion's room beside a bar item's text.
constexpr int menuBarItemPadding = 8;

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
// while the keyboard moves in it; its item is then filled with a highlight
// that stands at least 3:1 from the bar.
class KeyboardMenuBarStyle : public QProxyStyle {
public:
    KeyboardMenuBarStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    // The face's bar sets its items side by side, as narrow as their texts:
    // a style that pads them wider (Breeze, by 20 px) would push the last two
    // items behind an overflow button.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_MenuBarItemSpacing ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_MenuBarItem)
            size.setWidth(std::min(size.width(), contents.width() + menuBarItemPadding));
        return size;
    }

    // Alt alone and F10 reach the bar on every desktop, also under a style
    // that keeps Alt for its mnemonics only (Breeze).
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        return hint == SH_MenuBar_AltKeyNavigation ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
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
        // Drawn here, not by the style: Breeze marks the item in its own
        // highlight, 1.9:1 on its bar, whatever the option's palette says.
        const QColor bar = item->palette.color(QPalette::Window);
        const QColor highlight = legibleOn(item->palette.color(QPalette::Highlight), bar, 3.0);
        QPalette marked = item->palette;
        marked.setColor(QPalette::HighlightedText,
                        legibleOn(item->palette.color(QPalette::HighlightedText), highlight, 4.5));
        painter->fillRect(item->rect, highlight);
        int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, item->rect, flags, marked, true, item->text,
                              QPalette::HighlightedText);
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
