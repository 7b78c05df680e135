#pragma once

#include "winbase/errorbox.h"

#include <QLineEdit>

namespace pelkin {

// The masked symbol field: three letter positions, shown and stored in upper
// case, "_" on an empty position. A Qt input mask would shift a written "X_Z" to
// "XZ_" and take a blank for a letter, so the field keeps its three positions
// itself and takes every change through its own key handling.
class SymbolEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SymbolEdit(QWidget* parent = nullptr);

    // A write by the program, position by position; a blank or "_" leaves its
    // position empty. Hides QLineEdit::setText so that the form's initial text
    // takes the same road. Leaves the field unedited.
    void setText(const QString& text);

    // Exactly three characters, a blank for each empty position.
    QString symbolText() const;

    // An edited field with an empty position keeps the focus.
    bool mayBeLeft() const;

    // What an attempt to leave the field meets while it may not be left: a beep,
    // the cursor on the first empty position, and the invalid-input error.
    void refuseLeaving();
    void setErrorReporter(ErrorReporter errors) { errors_ = std::move(errors); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void type(char32_t typed);
    void clearPositions(qsizetype from, qsizetype to);
    void putPositions(const QString& positions, qsizetype cursor);

    ErrorReporter errors_ = showErrorBox;
    QString textOnEntry_;
    // Changed by the user since it last got the focus.
    bool edited_ = false;
    bool takingFocusBack_ = false;
};

} // namespace pelkin
