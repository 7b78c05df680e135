#include "app/commandline.h"

#include "app/platformstart.h"
#include "winbase/pelkinversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pelkin {
namespace {

constexpr int exitUsage = 2;

// Options that QGuiApplication and QApplication take out of argv themselves;
// the parser only has to let them through.
constexpr const char* qtValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "geometry",      "qwindowtitle",
    "title",         "qwindowicon",
    "icon",          "display",
    "name",          "style",
    "stylesheet",    "session",
};
constexpr const char* qtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void printTo(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// An answer the user asked for (--help, --version) that did not arrive is a
// failure, as for any command-line tool: said on standard error, status 1.
// `closedAtStart` is standard output closed before the program ran.
int answer(const QByteArray& text, bool closedAtStart)
{
    // A reader that went away is a write error here, not a signal that kills.
    std::signal(SIGPIPE, SIG_IGN);
    int error = EBADF;
    if (!closedAtStart) {
        errno = 0;
        if (std::fputs(text.constData(), stdout) >= 0 && std::fflush(stdout) == 0)
            return 0;
        error = errno ? errno : EIO;
    }
    std::fprintf(stderr, "pelkin: cannot write to standard output: %s\n", std::strerror(error));
    return 1;
}

// The line's own questions explain a failure that Qt has met already, so they
// wait less than the guard.
constexpr std::chrono::seconds linePatience{4};

// Why no display server answers for `platform`, or an empty text when one does
// or the platform needs none.
std::string unansweredDisplay(const QString& platform, const QString& displayOption)
{
    bool tryX = platform.isEmpty();
    bool tryWayland = platform.isEmpty();
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString plugin = entry.section(u':', 0, 0).trimmed();
        tryX = tryX || plugin == u"xcb";
        tryWayland = tryWayland || plugin.startsWith(u"wayland");
    }
    // Offscreen, minimal, VNC and the like need no display server.
    if (!tryX && !tryWayland)
        return {};

    std::vector<std::string> reasons;
    if (tryX) {
        const bool displayGiven = !displayOption.isEmpty();
        const std::string xDisplay = displayGiven ? displayOption.toStdString() : environment("DISPLAY");
        if (xDisplay.empty()) {
            reasons.emplace_back("DISPLAY is not set");
        } else {
            reasons.push_back(
                xServerTrouble(askXServer(xDisplay, linePatience), xDisplayWhere(xDisplay, displayGiven)));
            if (reasons.back().empty())
                return {};
        }
    }
    if (tryWayland) {
        if (environment("WAYLAND_DISPLAY").empty()) {
            reasons.emplace_back("WAYLAND_DISPLAY is not set");
        } else {
            reasons.push_back(waylandTrouble(askWaylandCompositor(linePatience), waylandDisplayWhere()));
            if (reasons.back().empty())
                return {};
        }
    }
    std::string joined;
    for (const std::string& reason : reasons)
        joined += (joined.empty() ? "" : " and ") + reason;
    return joined;
}

} // namespace

std::optional<int> readCommandLine(int argc, char* argv[], WindowPlace& place)
{
    // A launch from the desktop has no arguments: nothing to parse, and the
    // parser's own application object would only cost start-up time.
    if (argc > 1) {
        // A closed standard output keeps its number taken, by /dev/null, so no
        // file the application object opens can take it and receive our answer.
        const bool stdoutClosed = ::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
        if (stdoutClosed) {
            const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (fd >= 0 && fd != STDOUT_FILENO) {
                ::dup2(fd, STDOUT_FILENO);
                ::close(fd);
            }
        }
        // Parsing needs an application object for the program's name; this
        // one ends before QApplication starts.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("pelkin"));
        QCommandLineParser parser;
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral("Pocket calculator with currency conversion."));
        // Our own rather than addHelpOption(), whose --help-all only parse() would leave unanswered.
        const QCommandLineOption helpOption(
            {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
            QStringLiteral("Displays this help."));
        parser.addOption(helpOption);
        const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                               QStringLiteral("Displays version information."));
        parser.addOption(versionOption);
        for (const char* name : qtValueOptions) {
            QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name : qtFlagOptions) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }

        if (!parser.parse(QCoreApplication::arguments())) {
            printTo(stderr, QStringLiteral("pelkin: %1\n").arg(parser.errorText()) + parser.helpText());
            return exitUsage;
        }
        if (!parser.positionalArguments().isEmpty()) {
            printTo(stderr,
                    QStringLiteral("pelkin: unexpected argument '%1'\n")
                            .arg(parser.positionalArguments().first()) +
                        parser.helpText());
            return exitUsage;
        }
        if (parser.isSet(helpOption))
            return answer(
                (parser.helpText() + QStringLiteral("\nQt's own options are accepted too: see pelkin(1).\n"))
                    .toLocal8Bit(),
                stdoutClosed);
        if (parser.isSet(versionOption))
            return answer(QByteArray(versionLine) +
                              "\n"
                              "License GPL-3.0-or-later: GNU GPL version 3 or later "
                              "<https://gnu.org/licenses/gpl.html>.\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n",
                          stdoutClosed);
        place.platform = parser.value(QStringLiteral("platform"));
        place.display = parser.value(QStringLiteral("display"));
    }
    return std::nullopt;
}

std::string windowProblem(const WindowPlace& place, const std::string& serverTrouble)
{
    const QString platform =
        place.platform.isEmpty() ? QString::fromLocal8Bit(environment("QT_QPA_PLATFORM")) : place.platform;
    std::string reason = serverTrouble.empty() ? unansweredDisplay(platform, place.display) : serverTrouble;
    if (reason.empty())
        reason = platform.isEmpty() ? "Qt could not start its default platform"
                                    : "Qt could not start the platform \"" + platform.toStdString() + '"';
    else if (!platform.isEmpty())
        reason += " (platform " + platform.toStdString() + ")";
    return "pelkin: cannot open a window: " + reason + "\n";
}

} // namespace pelkin
