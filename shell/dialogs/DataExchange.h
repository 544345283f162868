// Reads and checks dialog fields; a field that fails is reported, focused, and stops the handler.
#pragma once

#include <optional>
#include <string>

class QLineEdit;
class QString;
class QWidget;

// Each reader returns nothing after it has shown the failure text (the dialog as parent), put the
// focus on the edit and selected its text; the caller then ends its handler.
class DataExchange {
public:
    explicit DataExchange(QWidget* dialog);

    // "请键入一个整数。" unless the edit holds one integer (spaces around it allowed).
    std::optional<int> integer(QLineEdit* edit);
    // As integer(), then "请填入一个在%1和%2之间的整数。" when the number is outside [min, max].
    std::optional<int> integerInRange(QLineEdit* edit, int min, int max);
    // The member form: a number out of range is stored in `member` before the failure is reported,
    // a text that is no integer leaves it unchanged. Returns false on failure.
    bool integerInRange(QLineEdit* edit, int min, int max, int& member);
    // The edit's text, or "请填入不多于%1个的字符。" when it is longer than maxGbkBytes in code page 936.
    std::optional<std::string> text(QLineEdit* edit, int maxGbkBytes);

    // Shows a field's failure text, puts the focus on its control and selects the text of an edit.
    void fail(QWidget* control, const QString& message);

private:

    QWidget* m_dialog;
};

// Limits what the user can type or paste into the edit to maxGbkBytes bytes of code page 936.
void LimitGbkBytes(QLineEdit* edit, int maxGbkBytes);
