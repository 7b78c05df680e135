#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelkin {

// What Paste hands the engine: the clipboard's plain text up to its first NUL,
// cut to what the engine can still tell apart, in single bytes; none when the
// clipboard holds no text.
class ClipboardText {
public:
    static ClipboardText read();

    std::optional<std::string_view> forPaste() const;

private:
    std::optional<std::string> bytes_;
};

} // namespace pelkin
