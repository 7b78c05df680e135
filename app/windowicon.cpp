#include "app/windowicon.h"

#include <QDir>
#include <QEvent>
#include <QIcon>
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

// Follows the window to its first Show, when its native window exists, then
// that native window to its first exposure; the icon follows once the paint
// that the exposure starts has been flushed.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose
                   && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, &window_, [&window = window_] { window.setWindowIcon(everyShippedSize()); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void setShippedIcon(QWidget& window)
{
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/pelkin-32.png")));
    window.installEventFilter(new FirstExposure(window));
}

} // namespace pelkin
