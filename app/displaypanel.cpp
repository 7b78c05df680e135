#include "app/displaypanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <mutex>

namespace pelkin {
namespace {

// How a new value reaches the screen reader. Qt 6.8 sends announcements, which
// Orca 48 speaks as they are, once. Qt 6.4 cannot, and Orca 43 speaks, of the
// focused read-only text, only inserted text that is also selected (and, after
// a Ctrl key, any): there a value that the display speaks is inserted whole
// and reported selected, and a typed digit, which Orca has echoed, unselected.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
constexpr bool announces = true;
// Polite: a result waits for the echo of the key that asked for it.
void announce(QObject* display, const QString& value)
{
    QAccessibleAnnouncementEvent said(display, value);
    QAccessible::updateAccessibility(&said);
}
#else
constexpr bool announces = false;
void announce(QObject*, const QString&)
{
}
#endif

// A read-only text holding the number on display ("15", "error"), named by
// what it is. The name never changes: Orca 48 presents the whole focused
// object again on a new name ("15 read only text. 15 selected."), and Where Am
// I would read a name equal to the text twice.
class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayAccessible(DisplayPanel* panel)
        : QAccessibleWidget(panel, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? widget()->toolTip()
                                                               : widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = panel()->announced() ? characterCount() : 0;
    }
    int selectionCount() const override { return panel()->announced() ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return value().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    const DisplayPanel* panel() const { return static_cast<const DisplayPanel*>(widget()); }
    QString value() const { return panel()->spokenValue(); }
};

QAccessibleInterface* displayAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("pelkin::DisplayPanel") && object && object->isWidgetType())
        return new DisplayAccessible(static_cast<DisplayPanel*>(object));
    return nullptr;
}

} // namespace

DisplayPanel::DisplayPanel(QWidget* parent)
    : QLabel(parent)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(displayAccessible); });
    setFocusPolicy(Qt::StrongFocus);
    // No text control: with one, Qt reports the label's own text changes too,
    // late and with the old text, and Orca then skips the display's own report.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void DisplayPanel::setCaption(const QString& caption, Voice voice)
{
    const QString spoken = caption.trimmed();
    const bool changed = spoken != spoken_;
    if (changed) {
        spoken_ = spoken;
        announced_ = !announces && voice == Voice::display;
    }
    setText(caption);
    if (!changed || !QAccessible::isActive())
        return;
    // Insertion alone: Orca speaks a deleted selection as "selection deleted".
    QAccessibleTextInsertEvent inserted(this, 0, spoken_);
    QAccessible::updateAccessibility(&inserted);
    if (announces && voice == Voice::display)
        announce(this, spoken_);
}

void DisplayPanel::click()
{
    emit clicked();
}

void DisplayPanel::focusOutEvent(QFocusEvent* event)
{
    // No event: Orca reads the selection afresh whenever it reads the display.
    announced_ = false;
    QLabel::focusOutEvent(event);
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
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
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
