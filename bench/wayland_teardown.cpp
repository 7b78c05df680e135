#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// A Qt Widgets window that maps on Wayland and closes, the whole of a
// client's life without anything of pelkin's: by itself, or with "keys" on
// Alt+X, as pelkin's E&xit does. "closed" on stderr says that the event loop
// has ended; whatever follows is Qt's teardown.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("wayland_teardown"));
    QWidget window;
    window.setFixedSize(367, 249);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("keys"))
        QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Alt+X")), &window), &QShortcut::activated,
                         &window, &QWidget::close);
    else
        QTimer::singleShot(200, &window, &QWidget::close);  // once the compositor has had a frame
    window.show();
    const int status = QApplication::exec();
    std::fputs("closed\n", stderr);
    return status;
}
