#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace pelkin {

// The application's title: the program file's name up to its first full stop,
// capitalised ("pelkin" gives "Pelkin").
QString applicationTitle();

// Where a window's failures go, with the full-stop rule already applied: the
// default error box in the program; tests hand in their own, as they do the
// separator.
using ErrorReporter = std::function<void(const QString& text)>;

// The default error box: the text, an error icon, an OK button and the
// application's title. Modal; the caller goes on afterwards.
void showErrorBox(const QString& text);

// The message with the full-stop rule, to the reporter.
void reportError(const ErrorReporter& reporter, const QString& message);

// Every event handler runs its steps through this, so that no exception unwinds
// through Qt's event dispatch: a failure keeps what the steps before it changed
// and reaches the reporter.
template <class Steps> void runHandler(const ErrorReporter& reporter, Steps&& steps)
{
    try {
        steps();
    } catch (const std::exception& failure) {
        reportError(reporter, QString::fromUtf8(failure.what()));
    }
}

} // namespace pelkin
