#include "app/displaypanel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace pelkin {

void DisplayPanel::setCaption(const QString& caption)
{
    setText(caption);
    setAccessibleDescription(caption);
}

void DisplayPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void DisplayPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here instead of as a press;
    // leaving pressed_ clear keeps its release from counting again.
    pressed_ = false;
    event->accept();
}

void DisplayPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void DisplayPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // Up to 22 characters must fit: a face too wide for them is drawn smaller
    // rather than cut, so no digit ever disappears.
    QFont face = font();
    if (face.pixelSize() < 0)
        face.setPixelSize(QFontInfo(face).pixelSize());
    const QString caption = text();
    while (face.pixelSize() > 8 && QFontMetrics(face).horizontalAdvance(caption) > area.width())
        face.setPixelSize(face.pixelSize() - 1);
    QPainter painter(this);
    painter.setFont(face);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

} // namespace pelkin
