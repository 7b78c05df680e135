#include <QApplication>
#include <QLabel>
#include <QWidget>

// The yardstick for pelkin's start-up: an empty Qt Widgets window of the same
// size (367 wide, 230 plus a menu bar of about 19 high). With the argument
// "text" it also shows one line of text, which costs the font set-up that any
// window with text pays.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setFixedSize(367, 249);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("text"))
        (new QLabel(QStringLiteral("0 "), &window))->move(10, 10);
    window.show();
    return QApplication::exec();
}
