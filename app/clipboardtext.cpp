#include "app/clipboardtext.h"

#include "winbase/clipboard.h"
#include "winbase/latin1.h"

namespace pelkin {
namespace {

// More than the engine keeps (21), so a long text still counts as too long,
// and little enough that a huge clipboard costs nothing to convert.
constexpr qsizetype pasteLookahead = 32;

} // namespace

ClipboardText ClipboardText::read()
{
    ClipboardText result;
    std::optional<QString> text = clipboardText(FileAddresses::asNoText, pasteLookahead);
    if (!text)
        return result;
    if (const qsizetype nul = text->indexOf(QChar(u'\0')); nul >= 0)
        text->truncate(nul);
    if (text->size() > pasteLookahead) {
        // Line breaks before the cut are not the text's last ones: the mark
        // keeps the engine from dropping them as a copied cell's.
        text->truncate(pasteLookahead);
        text->append(u'~');
    }
    result.bytes_ = toSingleByte(*text);
    return result;
}

std::optional<std::string_view> ClipboardText::forPaste() const
{
    if (!bytes_)
        return std::nullopt;
    return std::string_view(*bytes_);
}

} // namespace pelkin
