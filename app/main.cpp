#include "about/tfabout.h"
#include "addcy/tfaddcy.h"
#include "app/commandline.h"
#include "app/platformstart.h"
#include "app/tfpelkin.h"
#include "winbase/placement.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt 6.4 and 6.8 can hang as they close their Wayland connection: one of two
// reading threads may quit with a read prepared, and the other then waits on
// that read for ever. Asked of the Qt the program runs on, which an update
// may have changed under it.
bool waylandTeardownMayHang()
{
    const QVersionNumber qt = QLibraryInfo::version();
    return QGuiApplication::platformName() == u"wayland" && qt.majorVersion() == 6 &&
        (qt.minorVersion() == 4 || qt.minorVersion() == 8);
}

} // namespace

int main(int argc, char* argv[])
{
    pelkin::WindowPlace place;
    if (const auto status = pelkin::readCommandLine(argc, argv, place))
        return *status;
    std::optional<pelkin::PlatformStartGuard> startGuard(
        std::in_place,
        [&place](const std::string& serverTrouble) { return pelkin::windowProblem(place, serverTrouble); },
        place.display.toStdString(), !place.display.isEmpty());
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(PELKIN_APP_ID));
    {
        // Created in this order and destroyed in the reverse one; the dialog
        // takes the currency items it added with it.
        pelkin::TFpelkin mainWindow;
        pelkin::Tfabout about;
        mainWindow.setAboutBox(about);
        pelkin::Tfaddcy addcy(mainWindow, pelkin::localeSeparator);
        mainWindow.setAddCurrencyDialog(addcy);

        pelkin::centreOnScreen(mainWindow);
        // Some platforms fail only here, when they find no screen for the window.
        mainWindow.show();
        startGuard.reset();
        pelkin::sayConnectionLossOnce();
        QApplication::exec();
    }
    // The windows are gone, and the compositor frees whatever a client leaves,
    // so the program ends before a teardown that may never end
    // (docs/wayland-teardown.md).
    if (waylandTeardownMayHang()) {
        std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
        // The leak check that the skipped exit would have made.
        __lsan_do_leak_check();
#endif
        std::_Exit(0);
    }
    return 0;
}
