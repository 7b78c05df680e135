/*
 * Runs a calculator that works strictly left to right with one waiting operator. press() sends
 * each key to a handler; paste() and convert() come in directly. Handlers read the number back
 * from the entry's text, compute in Extended and write the result as text again, so that text is
 * the current value. newentry tells whether the next digit starts a number; oppending and
 * secondOperandGiven together tell whether an operator key computes first. Faults from checked()
 * and divide() end in guarded(), which clears the calculation but keeps memory. The caption is a
 * separate copy, renewed by showentry() or showerror().
 */
#include "calc/calculator.h"

#include "calc/errors.h"
#include "calc/numtext.h"

#include <cassert>
#include <utility>

namespace pelkin {
namespace {

// Typing stops here; the buffer itself holds three more for computed results.
constexpr std::size_t typingLimit = 18;

// The one place that decides which results are faults. Operands are always finite,
// so a NaN can only come from an invalid operation and an infinity from overflow.
Extended checked(Extended result)
{
    if (isnan(result))
        throw ArithmeticFault("Invalid floating point operation");
    if (isinf(result))
        throw ArithmeticFault("Floating point overflow");
    return result;
}

// The zero test comes ahead of the division because 1 / 0 would give an infinity, which checked()
// would report as an overflow. The final check is still needed: a huge dividend over a tiny
// divisor can overflow.
Extended divide(Extended dividend, Extended divisor)
{
    // Negative zero divides by zero too.
    if (divisor == 0) {
        if (dividend == 0)
            throw ArithmeticFault("Invalid floating point operation");
        throw ArithmeticFault("Floating point division by zero");
    }
    return checked(dividend / divisor);
}

Extended apply(Extended left, char op, Extended right)
{
    switch (op) {
    case '+':
        return checked(left + right);
    case '-':
        return checked(left - right);
    case '*':
        return checked(left * right);
    // Division takes the default branch, so op must be one of the four operators; btnenter()
    // returns before this call when none is set.
    default:
        return divide(left, right);
    }
}

} // namespace

Calculator::Calculator(SeparatorSource separator)
    : separator_(std::move(separator))
{
    btnclearClick();
}

// The caption has room for one character more than a full entry: 21 characters and the trailing
// space make 22.
void Calculator::showentry()
{
    std::string_view text = s_.entry.text();
    text.copy(caption_.data(), text.size());
    caption_[text.size()] = ' ';
    captionLength_ = text.size() + 1;
}

// Clearing leaves the caption alone, so "error " stays on display while the entry behind it is
// already "0", until the next showentry().
void Calculator::showerror()
{
    constexpr std::string_view error = "error ";
    error.copy(caption_.data(), error.size());
    captionLength_ = error.size();
    clearCalculation();
}

Extended Calculator::entryValue() const
{
    return texttonum(s_.entry.text(), separator_());
}

void Calculator::putresult(Extended value)
{
    putentry(s_.entry, numtoentry(value, separator_()));
}

// Returns false after a failure, and the caller must then return at once: going on to showentry()
// would overwrite "error " with the cleared entry. Exceptions of other types pass through.
template <class Step> bool Calculator::guarded(Step step)
{
    try {
        step();
        return true;
    } catch (const ConversionError&) {
    } catch (const ArithmeticFault&) {
    }
    showerror();
    return false;
}

// What C and a failed step both leave: no operator waiting, 0 in the entry, and
// the next digit starting a new number. Memory stays.
void Calculator::clearCalculation()
{
    s_.pendingop = '\0';
    putentry(s_.entry, "0");
    s_.operand1 = 0;
    s_.operand2 = 0;
    s_.newentry = true;
    s_.oppending = false;
    s_.secondOperandGiven = false;
}

void Calculator::btnclearClick()
{
    clearCalculation();
    showentry();
}

// The waiting operator and its first operand stay: 5 + 3 CE 4 = gives 9.
void Calculator::btnceClick()
{
    putentry(s_.entry, "0");
    s_.newentry = true;
    // An operator right after CE replaces the waiting one, as after another operator.
    s_.secondOperandGiven = false;
    showentry();
}

void Calculator::adddigit(char digit)
{
    assert(digit >= '0' && digit <= '9');
    if (s_.newentry) {
        putentry(s_.entry, std::string_view(&digit, 1));
        // A new number never keeps a leading "0": the next digit replaces it.
        s_.newentry = digit == '0';
    } else {
        if (s_.entry.size() >= typingLimit)
            return;
        s_.entry.push_back(digit);
    }
    s_.secondOperandGiven = true;
    showentry();
}

bool Calculator::hasseparator() const
{
    return s_.entry.text().find(separator_()) != std::string_view::npos;
}

void Calculator::btncommaClick()
{
    if (s_.newentry) {
        // A new number: the value shown is an operand or a result, not the start of this one.
        putentry(s_.entry, "0");
    } else if (hasseparator() || s_.entry.size() >= typingLimit) {
        return;
    }
    s_.entry.push_back(separator_());
    s_.newentry = false;
    s_.secondOperandGiven = true;
    showentry();
}

// Leaves newentry as it was, so a number being typed can be continued after its sign has changed.
void Calculator::vorzeichenclick()
{
    const Extended negated = -entryValue();
    putresult(negated);
    showentry();
}

void Calculator::backspaceClick()
{
    if (s_.newentry)
        return;
    // Removing the sole character would leave an empty entry, so this case goes through CE, which
    // puts "0" back. In a longer entry such as "12,5" one press removes the 5 and then the bare
    // separator, leaving "12".
    if (s_.entry.size() == 1) {
        btnceClick();
        return;
    }
    s_.entry.pop_back();
    // A separator left last goes with the digit behind it.
    if (s_.entry.size() > 1 && s_.entry.back() == separator_())
        s_.entry.pop_back();
    showentry();
}

void Calculator::setoperator(char op)
{
    assert(operatorKey(op));
    // In 2 + 3 * the sum is computed here, and 5 becomes the first operand of the multiplication.
    // In 2 + * nothing has followed the plus, so the new operator just replaces it. After "="
    // oppending is false, so the result shown is taken as it is.
    if (s_.oppending && s_.secondOperandGiven) {
        btnenter();
        s_.pendingop = op;
    }
    s_.oppending = true;
    s_.newentry = true;
    s_.secondOperandGiven = false;
    s_.operand1 = entryValue();
    s_.pendingop = op;
}

void Calculator::btnenter()
{
    s_.newentry = true;
    if (s_.pendingop == '\0')
        return;
    // With an operator waiting, the entry is the second operand. Otherwise this is a repeated "=",
    // which applies the kept operator and operand2 to the value shown: 2 + 3 = gives 5, and
    // another = gives 8.
    if (s_.oppending)
        s_.operand2 = entryValue();
    else
        s_.operand1 = entryValue();
    if (!guarded([&] { putresult(apply(s_.operand1, s_.pendingop, s_.operand2)); }))
        return;
    // pendingop and operand2 are deliberately not reset here, since a repeated "=" reads both.
    s_.oppending = false;
    showentry();
}

void Calculator::btnsquarerootClick()
{
    s_.newentry = true;
    const Extended radicand = entryValue();
    if (radicand < 0) {
        showerror();
        return;
    }
    if (!guarded([&] { putresult(checked(sqrt(radicand))); }))
        return;
    // The root counts as a second operand, so in 9 + 16, root, + the next operator first computes
    // 9 + 4.
    s_.secondOperandGiven = true;
    showentry();
}

void Calculator::btnprozentClick()
{
    s_.newentry = true;
    if (s_.oppending) {
        // Takes the entry as a percentage of the first operand: 200 + 10 % puts 20 in the entry,
        // and = then gives 220. With no operator waiting there is no base to refer to, and the
        // entry becomes 0.
        if (!guarded([&] {
                Extended product = checked(entryValue() * s_.operand1);
                putresult(checked(product * percentFactor()));
            }))
            return;
        s_.secondOperandGiven = true;
    } else {
        putentry(s_.entry, "0");
    }
    showentry();
}

void Calculator::btnmcClick()
{
    s_.newentry = true;
    s_.memory = 0;
    mrEnabled_ = false;
    // This affects a repeated "=", which reuses operand2: after 2 + 3 = and MC, another = adds 0
    // and leaves 5. With an operator waiting, btnenter() reloads operand2 from the entry anyway.
    s_.operand2 = 0;
}

void Calculator::btnmrClick()
{
    s_.newentry = true;
    putresult(s_.memory);
    s_.secondOperandGiven = true;
    showentry();
}

void Calculator::btnmsClick()
{
    s_.newentry = true;
    s_.memory = entryValue();
    mrEnabled_ = true;
    s_.operand2 = 0;
}

void Calculator::btnmplusClick()
{
    s_.newentry = true;
    // The sum goes to a local first, so that an overflow leaves the memory and the MR state
    // unchanged.
    Extended sum = 0;
    if (!guarded([&] { sum = checked(entryValue() + s_.memory); }))
        return;
    s_.memory = sum;
    mrEnabled_ = true;
    s_.operand2 = 0;
}

bool Calculator::hasexponent() const
{
    return s_.entry.text().find_first_of("Ee") != std::string_view::npos;
}

// Counts the characters behind the separator: "12,345" gives 6 - 2 - 1 = 3. Without a separator
// the answer is 1, so that display1Click(), which subtracts one, asks for 0 decimals.
unsigned Calculator::decimals() const
{
    std::string_view text = s_.entry.text();
    char separator = separator_();
    unsigned result = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == separator)
            result = static_cast<unsigned>(text.size() - i - 1);
    return result;
}

void Calculator::display1Click()
{
    if (hasexponent())
        return;
    Extended value = entryValue();
    // "12," has no decimal left to drop: the click drops the separator.
    int wanted = static_cast<int>(decimals()) - 1;
    putentry(s_.entry, numtofixed(value, wanted < 0 ? 0 : wanted, separator_()));
    showentry();
}

void Calculator::roundClick()
{
    if (hasexponent())
        return;
    Extended value = entryValue();
    putentry(s_.entry, numtofixed(value, 2, separator_()));
    showentry();
}

void Calculator::paste(std::optional<std::string_view> clipboardText)
{
    if (!clipboardText)
        return;
    // Both cuts cope with a search that finds nothing: without a NUL, npos keeps the whole text,
    // and for a text of line breaks alone npos + 1 wraps to 0 and leaves it empty.
    std::string_view text = *clipboardText;
    text = text.substr(0, text.find('\0'));
    // A spreadsheet cell or a line from a terminal comes with its line break.
    text = text.substr(0, text.find_last_not_of("\r\n") + 1);
    putentry(s_.entry, text);
    s_.newentry = true;
    // putentry() has already cut the text to 21 characters, but that is still above 18, so a text
    // of 30 characters ends in the error and is not taken in shortened form.
    if (s_.entry.size() > typingLimit) {
        showerror();
        return;
    }
    // Either of "." and "," counts as the separator, never as a thousands mark.
    char separator = separator_();
    // A separate buffer is needed because stored is a view into the entry that the next putentry()
    // overwrites. The length check above keeps the loop within it.
    char normalized[Entry::capacity];
    std::string_view stored = s_.entry.text();
    for (std::size_t i = 0; i < stored.size(); ++i)
        normalized[i] = stored[i] == '.' || stored[i] == ',' ? separator : stored[i];
    putentry(s_.entry, std::string_view(normalized, stored.size()));
    // Parsing and rewriting the text turns anything that is not a number into "error " and leaves
    // an accepted one in the form computed results have.
    if (!guarded([&] { putresult(entryValue()); }))
        return;
    s_.secondOperandGiven = true;
    showentry();
}

void Calculator::press(Key key)
{
    switch (key) {
    case Key::digit0:
    case Key::digit1:
    case Key::digit2:
    case Key::digit3:
    case Key::digit4:
    case Key::digit5:
    case Key::digit6:
    case Key::digit7:
    case Key::digit8:
    case Key::digit9:
        // Relies on the ten digit enumerators being consecutive and in ascending order from
        // digit0.
        adddigit(static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::digit0))));
        break;
    case Key::separator:
        btncommaClick();
        break;
    case Key::plus:
    case Key::minus:
    case Key::multiply:
    case Key::divide:
        // The first character of the key's typedBy must be the operator itself, as it is stored in
        // pendingop and selects the branch in apply().
        setoperator(keyRow(key).typedBy.front());
        break;
    case Key::equals:
        btnenter();
        break;
    case Key::percent:
        btnprozentClick();
        break;
    case Key::squareRoot:
        btnsquarerootClick();
        break;
    case Key::changeSign:
        vorzeichenclick();
        break;
    case Key::backspace:
        backspaceClick();
        break;
    case Key::clearEntry:
        btnceClick();
        break;
    case Key::clear:
        btnclearClick();
        break;
    case Key::memoryClear:
        btnmcClick();
        break;
    case Key::memoryRecall:
        btnmrClick();
        break;
    case Key::memoryStore:
        btnmsClick();
        break;
    case Key::memoryAdd:
        btnmplusClick();
        break;
    case Key::round:
        roundClick();
        break;
    case Key::displayClick:
        display1Click();
        break;
    }
}

// Multiplies before dividing, and checks the product in between, so that an overflow is reported
// as such and divide() gets a finite dividend. A zero divisor ends in "error " as well. The result
// counts as a second operand, so a following operator computes the waiting one first.
void Calculator::convert(Extended multiplier, Extended divisor)
{
    s_.newentry = true;
    if (!guarded([&] { putresult(divide(checked(entryValue() * multiplier), divisor)); }))
        return;
    s_.secondOperandGiven = true;
    showentry();
}

} // namespace pelkin
