#include "app/windowicon.h"

#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace pelkin {
namespace {

QIcon everyShippedSize()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

// Waits for the window's first exposure; the icon follows once the paint that
// the exposure starts has been flushed.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(QWidget& window) : QObject(&window), window_(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, window_, [window = window_] { window->setWindowIcon(everyShippedSize()); });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

class ShownWatch : public QObject {
public:
    explicit ShownWatch(QWidget& window) : QObject(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The native window exists from the first Show on.
        if (event->type() == QEvent::Show) {
            auto& window = *static_cast<QWidget*>(watched);
            window.windowHandle()->installEventFilter(new FirstExposure(window));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void setShippedIcon(QWidget& window)
{
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/pelkin-32.png")));
    window.installEventFilter(new ShownWatch(window));
}

} // namespace pelkin
