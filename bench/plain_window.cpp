#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <array>

// The floor for pelkin's start-up: a plain Qt Widgets window with what pelkin's
// window shows at its start (a menu bar, a display with text, 29 keys with
// text at pelkin's places) and nothing more: no layouts of its own, no style
// sheet, no fonts, palettes, icons or accessibility of its own.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("plain"));

    for (const char* title : {"Exit", "Paste", "Copy", "currency 1", "currency 2", "Add currency", "About"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("first"));
        menu->addAction(QStringLiteral("second"));
    }

    auto* client = new QWidget;
    client->setFixedSize(367, 230);
    auto* display = new QLabel(QStringLiteral("0 "), client);
    display->setGeometry(0, 0, 367, 50);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    struct Key {
        int x, y, width;
        const char* text;
    };
    // The rows of pelkin's key panel, which starts 50 below the display's top.
    static constexpr std::array<Key, 29> keys{{
        {16, 15, 30, "MC"},
        {56, 15, 30, "7"},
        {96, 15, 30, "8"},
        {136, 15, 30, "9"},
        {176, 15, 30, "/"},
        {216, 15, 30, "sqrt"},
        {256, 15, 45, "CE"},
        {311, 15, 45, "CL"},
        {16, 58, 30, "MR"},
        {56, 58, 30, "4"},
        {96, 58, 30, "5"},
        {136, 58, 30, "6"},
        {176, 58, 30, "*"},
        {216, 58, 30, "%"},
        {256, 58, 100, "DEM => EUR"},
        {16, 98, 30, "MS"},
        {56, 98, 30, "1"},
        {96, 98, 30, "2"},
        {136, 98, 30, "3"},
        {176, 98, 30, "-"},
        {216, 98, 30, "<-"},
        {256, 98, 100, "EUR => DEM"},
        {16, 138, 30, "M+"},
        {56, 138, 30, "0"},
        {96, 138, 30, ","},
        {136, 138, 30, "+/-"},
        {176, 138, 30, "+"},
        {216, 138, 70, "="},
        {296, 138, 60, "..x.xx"},
    }};
    for (const Key& key : keys)
        (new QPushButton(QString::fromLatin1(key.text), client))
            ->setGeometry(key.x, 50 + key.y, key.width, 25);

    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
