#include "about/tfabout.h"
#include "app/tfpelkin.h"
#include "currency/tfaddcy.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("pelkin"));

    // Created in this order and destroyed in the reverse one; the dialog takes
    // the currency items it added with it.
    pelkin::TFpelkin mainWindow;
    pelkin::Fpelkin = &mainWindow;
    pelkin::Tfabout about;
    pelkin::fabout = &about;
    pelkin::Tfaddcy addcy(mainWindow, pelkin::localeSeparator, nullptr);
    pelkin::faddcy = &addcy;

    pelkin::centreOnScreen(mainWindow);
    mainWindow.show();
    QApplication::exec();
    return 0;
}
