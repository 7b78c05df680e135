#pragma once

#include <QString>

#include <optional>

namespace pelkin {

// Whether a clipboard that holds only file addresses (a list of files) offers
// them as text, as Qt does, or offers no text.
enum class FileAddresses { asText, asNoText };

// The clipboard's text, or nullopt when it offers none, or its owner does not
// deliver it in time or goes without delivering it. The text may come cut
// anywhere after its first `enough` characters, so a huge clipboard costs no
// more than a short one. A paste waits one clipboard timeout at most, and not
// at all while the owner that last failed to answer still holds the clipboard.
std::optional<QString> clipboardText(FileAddresses addresses, qsizetype enough);

} // namespace pelkin
