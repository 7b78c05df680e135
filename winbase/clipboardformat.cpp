#include "winbase/clipboardformat.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace pelkin {
namespace {

QString fileAddressText(const QByteArray& bytes)
{
    QStringList lines;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
        const QString address = line.trimmed();
        if (!address.isEmpty() && !address.startsWith(u'#'))
            lines.append(QUrl(address).toDisplayString());
    }
    return lines.join(u'\n');
}

} // namespace

QString selectionText(SelectionFormat format, const QByteArray& bytes, bool cut)
{
    // Owners that write C strings send their NUL along.
    const QByteArray text = !cut && bytes.endsWith('\0') ? bytes.chopped(1) : bytes;
    switch (format) {
    case SelectionFormat::latin1:
        return QString::fromLatin1(text);
    case SelectionFormat::fileAddresses:
        return fileAddressText(text);
    case SelectionFormat::utf8:
    case SelectionFormat::utf8Mime:
    case SelectionFormat::plainMime:
        break;
    }
    return QString::fromUtf8(text);
}

qsizetype selectionBytesFor(SelectionFormat format, qsizetype enough)
{
    switch (format) {
    case SelectionFormat::latin1:
        return std::min(enough, selectionTextLimit);
    case SelectionFormat::fileAddresses:
        // A cut address may read differently from its start on; lists of
        // files are short, and only the rate field takes them.
        return selectionTextLimit;
    case SelectionFormat::utf8:
    case SelectionFormat::utf8Mime:
    case SelectionFormat::plainMime:
        break;
    }
    // UTF-8 gives at least one UTF-16 unit for four bytes, valid or not, and
    // a sequence cut at the end spoils no more than its own bytes.
    return std::min(4 * enough + 4, selectionTextLimit);
}

} // namespace pelkin
