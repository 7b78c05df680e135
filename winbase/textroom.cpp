#include "winbase/textroom.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <vector>

namespace pelkin {
namespace {

int labelShortfall(const QLabel& label)
{
    return label.sizeHint().height() - label.height();
}

// A large caption may stand taller than its key as long as its ink does not:
// the style centres the line, so the key grows by twice the ink's overhang.
int buttonShortfall(const QPushButton& button)
{
    if (button.text().isEmpty())
        return 0;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics = button.fontMetrics();
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                           metrics.size(Qt::TextShowMnemonic, button.text()), contents);
    const QRect ink = metrics.tightBoundingRect(button.text()).translated(0, line.top() + metrics.ascent());
    return 2 * std::max({0, contents.top() - ink.top(), ink.bottom() - contents.bottom()});
}

int fieldShortfall(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    return field.fontMetrics().height() - contents.height();
}

bool laidOutBy(const QWidget& parent, const QWidget& child)
{
    return parent.layout() && parent.layout()->indexOf(&child) >= 0;
}

QList<QWidget*> shownChildren(const QWidget& parent)
{
    QList<QWidget*> children = parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget* child) { return child->isWindow() || child->isHidden(); });
    return children;
}

int growHeldControls(QWidget& holder);

// How much taller a control must become, its holder's growth for one that holds others.
int shortfall(QWidget& control)
{
    // A menu bar takes the height of its font by itself.
    if (qobject_cast<QMenuBar*>(&control))
        return 0;
    // A style sheet sets its fonts when it polishes.
    control.ensurePolished();
    if (const auto* label = qobject_cast<QLabel*>(&control))
        return labelShortfall(*label);
    if (const auto* button = qobject_cast<QPushButton*>(&control))
        return buttonShortfall(*button);
    if (const auto* field = qobject_cast<QLineEdit*>(&control))
        return fieldShortfall(*field);
    return growHeldControls(control);
}

void growBy(QWidget& control, int extra, bool laidOut)
{
    // A fixed height is the form's own: it stays fixed, only taller.
    if (control.minimumHeight() == control.maximumHeight())
        control.setFixedHeight(control.minimumHeight() + extra);
    if (!laidOut)
        control.resize(control.width(), control.height() + extra);
}

// Grows the controls `holder` places itself; each keeps at least the gap it had
// to the controls above it. Returns how much taller the holder must become to
// keep its bottom margin.
int growHeldControls(QWidget& holder)
{
    struct Held {
        QWidget* control;
        QRect drawn;
        int extra;
        int shift = 0;
    };
    std::vector<Held> held;
    for (QWidget* child : shownChildren(holder)) {
        const int extra = std::max(0, shortfall(*child));
        if (laidOutBy(holder, *child)) {
            if (extra > 0)
                growBy(*child, extra, true);
            continue;
        }
        held.push_back({child, child->geometry(), extra});
    }
    std::ranges::sort(held, {}, [](const Held& h) { return h.drawn.top(); });
    int oldBottom = 0;
    int newBottom = 0;
    for (auto it = held.begin(); it != held.end(); ++it) {
        for (auto above = held.begin(); above != it; ++above)
            if (above->drawn.top() + above->drawn.height() <= it->drawn.top())
                it->shift = std::max(it->shift, above->shift + above->extra);
        if (it->shift > 0)
            it->control->move(it->control->pos() + QPoint(0, it->shift));
        if (it->extra > 0)
            growBy(*it->control, it->extra, false);
        oldBottom = std::max(oldBottom, it->drawn.top() + it->drawn.height());
        newBottom = std::max(newBottom, it->drawn.top() + it->drawn.height() + it->shift + it->extra);
    }
    return newBottom - oldBottom;
}

} // namespace

void makeRoomForText(QWidget& form)
{
    if (const int extra = growHeldControls(form); extra > 0)
        growBy(form, extra, false);
}

} // namespace pelkin
