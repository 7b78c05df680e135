#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

namespace pelkin {

// While it lives, a failure of Qt to start its platform or to put the first
// window on a screen ends the program with exit status 1 and the one line that
// `failureLine` gives, instead of Qt's abort and core dump. Qt's other messages
// of that time are held back, so a failed start prints that line alone; they
// are passed on when it ends.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(std::function<std::string()> failureLine);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category, file, function;
        int line;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::function<std::string()> failureLine_;
    QtMessageHandler previous_;
    std::vector<HeldMessage> held_;
};

} // namespace pelkin
