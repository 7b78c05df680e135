#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelkin {

// The text of the number on the display: at most 21 single-byte characters.
class Entry {
public:
    static constexpr std::size_t capacity = 21;

    std::string_view text() const { return {chars_.data(), length_}; }
    std::size_t size() const { return length_; }
    char back() const { return chars_[length_ - 1]; }

    // Callers check the typing limit first; a full buffer ignores the character.
    void push_back(char c)
    {
        if (length_ < capacity)
            chars_[length_++] = c;
    }
    void pop_back()
    {
        if (length_ > 0)
            --length_;
    }

    friend void putentry(Entry& entry, std::string_view text);

private:
    std::array<char, capacity> chars_{};
    std::uint8_t length_ = 0;
};

// Keeps the first 21 characters; a longer text is cut without notice. Results
// never are: numtoentry writes them to fit.
inline void putentry(Entry& entry, std::string_view text)
{
    text = text.substr(0, Entry::capacity);
    text.copy(entry.chars_.data(), text.size());
    entry.length_ = static_cast<std::uint8_t>(text.size());
}

} // namespace pelkin
