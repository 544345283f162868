// The keypad's twelve buttons and the keys that act as them.
#pragma once

#include <QString>
#include <Qt>

#include <optional>
#include <span>

namespace qmk {

struct KeypadPress {
    enum Kind { Digit, HalfPoint, Confirm };
    Kind kind = Digit;
    int digit = 0; // with Digit

    bool operator==(const KeypadPress&) const = default;
};

struct KeypadButton {
    int id;
    const char* text;
    KeypadPress press;
};

// In grid order: "1" "2" "3" / "4" "5" "6" / "7" "8" "9" / ".5" "0" "+".
std::span<const KeypadButton> KeypadButtons();

// A key that produces a digit (main keys or numeric keypad) is that digit; the numeric keypad's plus
// is "+", and its decimal key ".5" whether the layout sends "." or ",". Any other key is nothing.
std::optional<KeypadPress> KeypadPressOf(int key, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace qmk
