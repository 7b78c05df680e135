#pragma once

#include "calc/entry.h"
#include "calc/extended.h"
#include "calc/keys.h"
#include "calc/separator.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelkin {

struct CalcState {
    Entry entry;
    Extended operand1 = 0;
    Extended operand2 = 0;
    Extended memory = 0;
    char pendingop = '\0'; // '+', '-', '*', '/', or '\0' for none
    bool newentry = false;
    bool oppending = false;
    // Whether the waiting operator has its second operand, typed or put in
    // place by a key, so that the next operator computes it first.
    bool secondOperandGiven = false;
};

// The extended value nearest to 0.01: sign 0, exponent 3FF8, significand
// A3D70A3D70A3D70A. From its bits: the same on every processor.
inline Extended percentFactor()
{
    return extendedFromBits(0x3FF8, 0xA3D70A3D70A3D70A);
}

// The whole calculator. A window forwards each click or key to one call and then
// shows caption() and mrEnabled(). A step run through guarded() shows "error "
// when it fails; any other step lets ConversionError escape, with the state as
// the failing step left it.
class Calculator {
public:
    // Cleared, with empty memory and MR off.
    explicit Calculator(SeparatorSource separator);

    void press(Key key);
    // Clipboard text up to its first NUL; nullopt when the clipboard holds no text.
    void paste(std::optional<std::string_view> clipboardText);
    // A currency conversion: entry × multiplier ÷ divisor, guarded.
    void convert(Extended multiplier, Extended divisor);

    std::string_view caption() const { return {caption_.data(), captionLength_}; }
    bool mrEnabled() const { return mrEnabled_; }
    // What Copy puts on the clipboard.
    std::string_view copytext() const { return caption(); }
    // Everything behind the caption, and the separator the caption is written
    // with, read-only.
    const CalcState& state() const { return s_; }
    char separator() const { return separator_(); }

private:
    void btnclearClick();
    void btnceClick();

    void adddigit(char digit);
    void btncommaClick();
    bool hasseparator() const;
    void vorzeichenclick();
    void backspaceClick();

    void setoperator(char op);
    void btnenter();
    void btnsquarerootClick();
    void btnprozentClick();

    void btnmcClick();
    void btnmrClick();
    void btnmsClick();
    void btnmplusClick();

    bool hasexponent() const;
    unsigned decimals() const;
    void display1Click();
    void roundClick();

    void clearCalculation();
    void showentry();
    void showerror();
    Extended entryValue() const;
    void putresult(Extended value);
    template <class Step> bool guarded(Step step);

    SeparatorSource separator_;
    CalcState s_;
    bool mrEnabled_ = false;
    std::array<char, Entry::capacity + 1> caption_{};
    std::size_t captionLength_ = 0;
};

} // namespace pelkin
