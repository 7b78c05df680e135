#include <QApplication>
#include <QGridLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <cstdio>

// A Qt Widgets window that maps on Wayland and closes, the whole of a
// client's life without anything of pelkin's: by itself, or with "keys" on
// Alt+X, from a menu bar over a grid of buttons much as pelkin's face is.
// "closed" on stderr says that the event loop has ended; whatever follows is
// Qt's teardown.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("wayland_teardown"));
    QMainWindow window;
    auto* face = new QWidget(&window);
    auto* grid = new QGridLayout(face);
    for (int key = 0; key < 29; ++key)
        grid->addWidget(new QPushButton(QString::number(key), face), key / 6, key % 6);
    window.setCentralWidget(face);
    QAction* exit = window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("keys")) {
        exit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
        QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    } else {
        QTimer::singleShot(200, &window, &QWidget::close); // once the compositor has had a frame
    }
    window.setFixedSize(367, 249);
    window.show();
    const int status = QApplication::exec();
    std::fputs("closed\n", stderr);
    return status;
}
