#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <string_view>

namespace pelkin {

// The text formats a clipboard owner may offer that we take, best first. X and
// Wayland owners name them alike.
enum class SelectionFormat { utf8, utf8Mime, latin1, plainMime, fileAddresses };

inline constexpr std::array<std::string_view, 5> selectionFormatNames = {
    "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/plain", "text/uri-list"};

// The text delivered in `format`, as Qt makes of it; `cut` when the reader
// stopped before the owner's end, so a NUL at the end is not the closing one.
QString selectionText(SelectionFormat format, const QByteArray& bytes, bool cut = false);

// What a reader takes of a text at most: an owner that sends without end
// cannot fill the memory within a clipboard timeout.
inline constexpr qsizetype selectionTextLimit = 16 << 20;

// How many bytes of a text in `format` to read so that its first `enough`
// characters come out as from the whole text.
qsizetype selectionBytesFor(SelectionFormat format, qsizetype enough);

} // namespace pelkin
