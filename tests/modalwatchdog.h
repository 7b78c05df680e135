#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace pelkin::test {

// Fails the test instead of hanging when a modal window opens that the test did
// not announce; an announced one is handed to the test's action, and the window
// under test may be modal itself.
class ModalWatchdog {
public:
    ModalWatchdog()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { check(); });
        timer_.start();
    }

    void expect(std::function<void(QWidget*)> action) { action_ = std::move(action); }
    bool pending() const { return static_cast<bool>(action_); }
    void allow(QWidget* own) { own_ = own; }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == own_)
            return;
        if (action_) {
            auto action = std::exchange(action_, {});
            action(modal);
            return;
        }
        ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
        modal->close();
    }

    QTimer timer_;
    std::function<void(QWidget*)> action_;
    QPointer<QWidget> own_;
};

} // namespace pelkin::test
