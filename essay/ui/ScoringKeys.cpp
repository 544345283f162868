// The keypad's twelve buttons and the keys that act as them.
#include "ScoringKeys.h"

namespace qmk {

namespace {

constexpr KeypadPress DigitPress(int digit)
{
    return {KeypadPress::Digit, digit};
}

// Three entries per grid row, in the order KeypadButtons promises. Each entry pairs a control id
// and caption with the press that clicking it gives.
constexpr KeypadButton kButtons[] = {
    {1299, "1", DigitPress(1)}, {1300, "2", DigitPress(2)}, {1301, "3", DigitPress(3)},
    {1302, "4", DigitPress(4)}, {1005, "5", DigitPress(5)}, {1006, "6", DigitPress(6)},
    {1007, "7", DigitPress(7)}, {1008, "8", DigitPress(8)}, {1009, "9", DigitPress(9)},
    {1010, ".5", {KeypadPress::HalfPoint}}, {1011, "0", DigitPress(0)}, {1012, "+", {KeypadPress::Confirm}},
};

} // namespace

std::span<const KeypadButton> KeypadButtons()
{
    return kButtons;
}

std::optional<KeypadPress> KeypadPressOf(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The digit test comes first and ignores modifiers, so any key whose text is a single ASCII
    // digit counts. For example, text "7" gives Digit 7 through '7' - '0'; full-width digits fall
    // outside the range.
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
        return DigitPress(text[0].unicode() - '0');
    // Plus, period and comma count only from the numeric keypad; the main row's "+" or "." gives
    // nothing.
    if (!modifiers.testFlag(Qt::KeypadModifier))
        return std::nullopt;
    if (key == Qt::Key_Plus)
        return KeypadPress{KeypadPress::Confirm};
    if (key == Qt::Key_Period || key == Qt::Key_Comma)
        return KeypadPress{KeypadPress::HalfPoint};
    return std::nullopt;
}

} // namespace qmk
