/*
 * Keeps a line edit at exactly three positions, each holding one upper-case character or the
 * placeholder. Typed and composed characters go through type() and deletions through
 * clearPositions(); both end in putPositions(), which writes the text and marks the field edited.
 * The program's own setText() clears that mark. An edited field with an empty position fails
 * mayBeLeft(), and the Enter, Tab and focus-out handlers then answer with refuseLeaving(). The
 * text found on focus-in is kept so that Escape can restore it.
 */
#include "addcy/symboledit.h"

#include "currency/addcykeys.h"
#include "winbase/errorbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace pelkin {
namespace {

constexpr qsizetype positionCount = 3;
constexpr QChar placeholder = u'_';

bool isEmptyPosition(QChar c)
{
    return c == placeholder || c == u' ';
}

// Pads or cuts to three positions without closing gaps: "x z" gives "X_Z", "ab" gives "AB_", and a
// fourth character is dropped.
QString normalized(const QString& text)
{
    QString positions(positionCount, placeholder);
    for (qsizetype i = 0; i < positionCount && i < text.size(); ++i)
        if (!isEmptyPosition(text[i]))
            positions[i] = text[i].toUpper();
    return positions;
}

} // namespace

SymbolEdit::SymbolEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The key handling indexes into the text, so all three positions must exist from the start.
    QLineEdit::setText(QString(positionCount, placeholder));
    // Every way in besides typing is closed, so that text only arrives as letters.
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void SymbolEdit::setText(const QString& text)
{
    QLineEdit::setText(normalized(text));
    edited_ = false;
}

QString SymbolEdit::symbolText() const
{
    QString read = normalized(text());
    read.replace(placeholder, u' ');
    return read;
}

// An untouched "___" may be left, but "AB_" after typing may not.
bool SymbolEdit::mayBeLeft() const
{
    return !edited_ || !symbolText().contains(u' ');
}

void SymbolEdit::refuseLeaving()
{
    QApplication::beep();
    if (const qsizetype firstEmpty = text().indexOf(placeholder); firstEmpty >= 0)
        setCursorPosition(firstEmpty);
    reportError(
        errors_,
        QStringLiteral(
            "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu machen."));
}

void SymbolEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The first Escape undoes the edit; with nothing to undo, the key is ignored and goes on to
    // the dialog.
    if (key == Qt::Key_Escape) {
        if (!edited_)
            return event->ignore();
        setText(textOnEntry_);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!mayBeLeft())
            refuseLeaving();
        return;
    }
    // QLineEdit's own cut would remove characters and shorten the text. Copying comes first,
    // because clearing drops the selection.
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            copy();
            clearPositions(selectionStart(), selectionEnd());
        }
        return;
    }
    // Positions are blanked, never closed up: in "ABC" with the cursor at 2, Backspace gives "A_C"
    // and moves the cursor to 1, while Delete gives "AB_" and leaves it at 2.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        const qsizetype cursor = cursorPosition();
        if (hasSelectedText())
            clearPositions(selectionStart(), selectionEnd());
        else if (key == Qt::Key_Backspace && cursor > 0)
            clearPositions(cursor - 1, cursor);
        else if (key == Qt::Key_Delete && cursor < positionCount)
            clearPositions(cursor, cursor + 1);
        return;
    }
    // Moving and selecting leave the text alone; Qt may do those.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return QLineEdit::keyPressEvent(event);
    // Keys that type nothing, and commands, belong to the dialog.
    if (key >= Qt::Key_Escape ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
        event->text().isEmpty())
        return event->ignore();
    for (char32_t typed : event->text().toUcs4())
        type(typed);
}

void SymbolEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys, input methods) count as typed.
    for (char32_t typed : event->commitString().toUcs4())
        type(typed);
    event->accept();
}

void SymbolEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button would paste the selection past the letter check.
    if (event->button() == Qt::MiddleButton)
        return event->accept();
    QLineEdit::mouseReleaseEvent(event);
}

void SymbolEdit::focusInEvent(QFocusEvent* event)
{
    // Coming back from another window or a menu is no new entry.
    const Qt::FocusReason reason = event->reason();
    // Focus taken back by focusOutEvent() is no new entry either: resetting here would store the
    // half-filled text and let the next attempt to leave succeed.
    if (!takingFocusBack_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        textOnEntry_ = text();
        edited_ = false;
    }
    QLineEdit::focusInEvent(event);
}

void SymbolEdit::focusOutEvent(QFocusEvent* event)
{
    // Tab, Enter and clicks are stopped before the focus moves; this catches
    // any other way within the dialog.
    const Qt::FocusReason reason = event->reason();
    // Qt has already set the new focus widget here; none, or one in another window, means the
    // focus is not moving within the dialog.
    const QWidget* next = QApplication::focusWidget();
    if (!takingFocusBack_ && !mayBeLeft() && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason && next && next != this && next->window() == window()) {
        takingFocusBack_ = true;
        setFocus(Qt::OtherFocusReason);
        takingFocusBack_ = false;
        // The report waits for the event loop, so the error is not raised in the middle of a focus
        // change.
        QTimer::singleShot(0, this, &SymbolEdit::refuseLeaving);
        return;
    }
    QLineEdit::focusOutEvent(event);
}

bool SymbolEdit::focusNextPrevChild(bool next)
{
    if (!mayBeLeft()) {
        refuseLeaving();
        // True counts as handled, so Tab goes no further and the focus stays.
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void SymbolEdit::type(char32_t typed)
{
    if (!isSymbolLetter(typed)) {
        QApplication::beep();
        return;
    }
    // Symbol letters are Latin-1, one UTF-16 unit each.
    const QChar letter(static_cast<char16_t>(symbolUpper(typed)));
    QString positions = text();
    qsizetype at = cursorPosition();
    // A letter replaces the whole selection but fills only its first position: "X" over a selected
    // "ABC" gives "X__".
    if (hasSelectedText()) {
        at = selectionStart();
        for (qsizetype i = at; i < selectionEnd(); ++i)
            positions[i] = placeholder;
    }
    if (at >= positionCount)
        return;
    positions[at] = letter;
    putPositions(positions, at + 1);
}

void SymbolEdit::clearPositions(qsizetype from, qsizetype to)
{
    QString positions = text();
    for (qsizetype i = from; i < to && i < positionCount; ++i)
        positions[i] = placeholder;
    putPositions(positions, from);
}

void SymbolEdit::putPositions(const QString& positions, qsizetype cursor)
{
    // Retyping the same letter only moves the cursor and does not count as an edit.
    if (positions != text()) {
        QLineEdit::setText(positions);
        edited_ = true;
    }
    // Must follow the write, since QLineEdit::setText() puts the cursor at the end.
    setCursorPosition(cursor);
}

} // namespace pelkin
