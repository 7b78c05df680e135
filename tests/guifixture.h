#pragma once

#include "about/tfabout.h"
#include "app/tfpelkin.h"
#include "tests/localized.h"
#include "tests/modalwatchdog.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pelkin::test {

// The object names of a menu's checked items.
QStringList checkedItems(const QMenu* menu);

// A row written for the "," locale, as the window shows it under `separator`.
inline QString localized(const char* text, char separator)
{
    return QString::fromStdString(localized(std::string_view(text), separator));
}

// A fresh main window and about box per test, shown and active, with the error
// box observed instead of shown. The separator is the window's source and may
// change during a test, as the user's locale can.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void openWindow(char separator);

    template <class T = QWidget> T* find(const char* name) const
    {
        T* object = window->findChild<T*>(QString::fromLatin1(name));
        if (!object)
            ADD_FAILURE() << "no " << name << " in the main window";
        return object;
    }

    QString display() const;
    // Clicks the buttons (and the display) named, separated by blanks.
    void click(const char* names);
    void doubleClick(const char* name);
    void trigger(const char* actionName);
    // Types a text as key presses on the window: '\b', '\r', '\x1b' and '\x7f'
    // stand for Backspace, Return, Escape and Delete.
    void type(const QString& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Records error boxes for takeErrorBoxes instead of showing them.
    ErrorReporter errorReporter();
    // The error boxes shown since the last call.
    QStringList takeErrorBoxes();

    char separator = ',';
    std::unique_ptr<TFpelkin> window;
    std::unique_ptr<Tfabout> about;
    ModalWatchdog modals;

private:
    QStringList errorBoxes_;
};

} // namespace pelkin::test
