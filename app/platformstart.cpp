#include "app/platformstart.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace pelkin {
namespace {

PlatformStartGuard* active = nullptr;

} // namespace

PlatformStartGuard::PlatformStartGuard(std::function<std::string()> failureLine)
    : failureLine_(std::move(failureLine))
{
    active = this;
    previous_ = qInstallMessageHandler(&PlatformStartGuard::handle);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(previous_);
    active = nullptr;
    for (const HeldMessage& message : held_) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        previous_(message.type, context, message.text);
    }
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const std::string line = active->failureLine_();
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Returning would let Qt abort; exit handlers are no safer in a half-made platform.
        ::_exit(1);
    }
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    active->held_.push_back({type, text8(context.category), text8(context.file), text8(context.function),
                             context.line, text});
}

} // namespace pelkin
