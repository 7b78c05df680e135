#include "winbase/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pelkin {

std::optional<QString> clipboardText(FileAddresses addresses)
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

} // namespace pelkin
