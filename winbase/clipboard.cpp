#include "winbase/clipboard.h"

#include "winbase/waylandselection.h"
#include "winbase/x11selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <memory>

namespace pelkin {
namespace {

using namespace std::chrono_literals;

// One paste waits this long in all, whatever the owner does.
constexpr auto clipboardTimeout = 5s;

std::optional<QString> qtClipboardText(FileAddresses addresses)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    // Each of hasText(), hasUrls() and hasFormat() would ask the owner anew
    // while it has not answered; one list serves them all.
    const QStringList formats = data->formats();
    const bool plain = formats.contains(QStringLiteral("text/plain"));
    const bool files = formats.contains(QStringLiteral("text/uri-list"));
    if (!plain && !(files && addresses == FileAddresses::asText))
        return std::nullopt;
    return data->text();
}

std::unique_ptr<X11Selection> openX11Selection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto selection = std::make_unique<X11Selection>(nullptr, x11->connection());
    // Qt hears of every new owner; a new copy deserves to be asked, even from
    // the same window or from one whose id the server gave out again.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, qGuiApp,
                     [reader = selection.get()](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard)
                             reader->forgetFailure();
                     });
    return selection;
}

// Our own reader on X; none on other platforms, where Qt's stays.
X11Selection* x11Selection()
{
    static const std::unique_ptr<X11Selection> selection = openX11Selection();
    return selection && selection->usable() ? selection.get() : nullptr;
}

// Qt's own connection to the compositor. Before Qt 6.5 only its private
// platform interface hands it out, which ties the build to one Qt release.
wl_display* qtWaylandDisplay()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland ? wayland->display() : nullptr;
#else
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
#endif
}

// Qt's Wayland connection ends with the application object, so the reader on
// it goes with that object too, never at exit.
class WaylandSelectionHolder : public QObject {
public:
    WaylandSelectionHolder(QGuiApplication* app, wl_display* display)
        : QObject(app)
        , selection(display)
    {
    }
    WaylandSelection selection;
};

WaylandSelection* waylandSelection()
{
    static QPointer<WaylandSelectionHolder> holder;
    static bool opened = false;
    // The command line runs on a plain QCoreApplication, which has no clipboard.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!opened && app && QGuiApplication::platformName() == u"wayland") {
        opened = true;
        if (wl_display* display = qtWaylandDisplay()) {
            holder = new WaylandSelectionHolder(app, display);
            // Qt hears of each new copy as it reads the connection; the
            // reader's offer came in the same read.
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, holder,
                             [reader = &holder->selection] { reader->catchUp(); });
        }
    }
    return holder && holder->selection.usable() ? &holder->selection : nullptr;
}

// A compositor may tell a data device the selection only when the keyboard
// focus comes to the client; ours is there before any window can have it.
void openWaylandSelectionSoon()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { waylandSelection(); });
}
Q_COREAPP_STARTUP_FUNCTION(openWaylandSelectionSoon)

} // namespace

std::optional<QString> clipboardText(FileAddresses addresses, qsizetype enough)
{
    // What we copied ourselves Qt hands over without asking anyone.
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        if (X11Selection* selection = x11Selection(); selection && !selection->ownedHere())
            return selection->text(addresses, enough, clipboardTimeout);
        if (WaylandSelection* selection = waylandSelection())
            return selection->text(addresses, enough, clipboardTimeout);
    }
    return qtClipboardText(addresses);
}

} // namespace pelkin
