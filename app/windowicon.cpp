#include "app/windowicon.h"

#include <QDir>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace pelkin {
namespace {

// Qt's own SVG icon engine keeps one bitmap per mode and offers no sizes, so a
// window manager on X11 would get four renderings instead of the drawn sizes.
// The bitmaps are read when asked for and not kept: the window hands them to
// the platform once, and holding every size would cost the running program
// a third of a megabyte.
class ShippedIconEngine : public QIconEngine {
public:
    struct Bitmap {
        QSize size;
        QString file;
    };

    ShippedIconEngine(QList<Bitmap> bitmaps, QString svg)
        : bitmaps_(std::move(bitmaps))
        , svg_(std::move(svg))
    {
    }

    // As a plain icon's: the sizes of the normal, unchecked bitmaps.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Bitmap& bitmap : bitmaps_)
                sizes.push_back(bitmap.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap drawn = pixmap(size, mode, state);
        return drawn.isNull() ? plainIcon().actualSize(size, mode, state) : drawn.size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal)
            return plainIcon().pixmap(size, mode, state);
        for (const Bitmap& bitmap : bitmaps_)
            if (bitmap.size == size)
                return QPixmap::fromImage(QImageReader(bitmap.file).read());
        const int side = qMin(size.width(), size.height());
        const QString key = QStringLiteral("pelkin-icon:%1@%2").arg(svg_).arg(side);
        QPixmap drawn;
        if (side > 0 && !QPixmapCache::find(key, &drawn)) {
            QImageReader reader(svg_, "svg");
            reader.setScaledSize(QSize(side, side));
            drawn = QPixmap::fromImage(reader.read());
            if (!drawn.isNull())
                QPixmapCache::insert(key, drawn);
        }
        return drawn.isNull() ? plainIcon().pixmap(size, mode, state) : drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state));
    }

    QIconEngine* clone() const override { return new ShippedIconEngine(bitmaps_, svg_); }
    QString key() const override { return QStringLiteral("pelkin-shipped"); }

private:
    // The bitmaps as a plain icon, for what only it does: the looks of the
    // other modes, and sizes between the bitmaps' without the SVG.
    QIcon plainIcon() const
    {
        QIcon icon;
        for (const Bitmap& bitmap : bitmaps_)
            icon.addFile(bitmap.file, bitmap.size);
        return icon;
    }

    QList<Bitmap> bitmaps_;
    QString svg_;
};

// Follows the window to its first Show, when its native window exists, then
// that native window to its first exposure; the icon follows once the paint
// that the exposure starts has been flushed.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
                   window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, &window_, [&window = window_] { window.setWindowIcon(shippedIcon()); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QIcon shippedIcon()
{
    const QDir dir(QStringLiteral(":/icons"));
    QList<ShippedIconEngine::Bitmap> bitmaps;
    // A name filter would compile a regular expression, and load its library's
    // pages, for six names.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!name.startsWith(QLatin1String("pelkin-")) || !name.endsWith(QLatin1String(".png")))
            continue;
        const QString file = dir.filePath(name);
        // The header alone gives the size.
        if (const QSize size = QImageReader(file).size(); !size.isEmpty())
            bitmaps.push_back({size, file});
    }
    return QIcon(new ShippedIconEngine(bitmaps, dir.filePath(QStringLiteral("pelkin.svg"))));
}

void setShippedIcon(QWidget& window)
{
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/pelkin-32.png")));
    window.installEventFilter(new FirstExposure(window));
}

} // namespace pelkin
