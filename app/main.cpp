#include "about/tfabout.h"
#include "app/tfpelkin.h"
#include "currency/tfaddcy.h"
#include "winbase/placement.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("pelkin"));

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
