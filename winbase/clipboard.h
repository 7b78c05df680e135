#pragma once

#include <QString>

#include <optional>

namespace pelkin {

// Whether a clipboard that holds only file addresses (a list of files) offers
// them as text, as Qt does, or offers no text.
enum class FileAddresses { asText, asNoText };

// The clipboard's text, or nullopt when it offers none. The owner is asked once
// for its formats and only then for the text, so an owner that never answers
// costs one clipboard timeout, not one per question.
std::optional<QString> clipboardText(FileAddresses addresses);

} // namespace pelkin
