#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace pelkin {

// The application's title: the program file's name up to its first full stop,
// capitalised ("pelkin" gives "Pelkin").
QString applicationTitle();

// The default error box: the message with the full-stop rule, an error icon, an
// OK button and the application's title. Modal; the caller goes on afterwards.
void showErrorBox(const QString& message);

// While an observer is set, the box is not shown: the observer gets its text.
using ErrorBoxObserver = std::function<void(const QString& text)>;
void setErrorBoxObserver(ErrorBoxObserver observer);

// Every event handler runs its steps through this, so that no exception unwinds
// through Qt's event dispatch: a failure keeps what the steps before it changed
// and reaches the error box.
template <class Steps> void runHandler(Steps&& steps)
{
    try {
        steps();
    } catch (const std::exception& failure) {
        showErrorBox(QString::fromUtf8(failure.what()));
    }
}

} // namespace pelkin
