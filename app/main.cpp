#include "about/tfabout.h"
#include "app/commandline.h"
#include "app/tfpelkin.h"
#include "currency/tfaddcy.h"
#include "winbase/placement.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto status = pelkin::readCommandLine(argc, argv))
        return *status;
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(PELKIN_APP_ID));

    // Created in this order and destroyed in the reverse one; the dialog takes
    // the currency items it added with it.
    pelkin::TFpelkin mainWindow;
    pelkin::Tfabout about;
    mainWindow.setAboutBox(about);
    pelkin::Tfaddcy addcy(mainWindow, pelkin::localeSeparator, nullptr);
    mainWindow.setAddCurrencyDialog(addcy);

    pelkin::centreOnScreen(mainWindow);
    mainWindow.show();
    QApplication::exec();
    return 0;
}
