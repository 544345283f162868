// Reads and checks dialog fields; a field that fails is reported, focused, and stops the handler.
#include "DataExchange.h"

#include "Gbk.h"
#include "MessageBox.h"

#include <QLineEdit>
#include <QValidator>

namespace {

std::optional<int> ParseInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Refuses an edit that would make the text longer than the limit, as a length limit on an edit
// control does. Text set by the program is not checked, so the exchange can still report it.
class GbkLengthValidator : public QValidator {
public:
    GbkLengthValidator(int maxGbkBytes, QObject* parent) : QValidator(parent), m_maxGbkBytes(maxGbkBytes) {}

    State validate(QString& input, int&) const override
    {
        return qmk::GbkByteLength(input.toStdString()) <= static_cast<std::size_t>(m_maxGbkBytes) ? Acceptable
                                                                                                 : Invalid;
    }

private:
    int m_maxGbkBytes;
};

} // namespace

DataExchange::DataExchange(QWidget* dialog) : m_dialog(dialog) {}

void DataExchange::fail(QLineEdit* edit, const QString& message)
{
    qmk::MessageBox(m_dialog, message, qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Warning);
    edit->setFocus();
    edit->selectAll();
}

std::optional<int> DataExchange::integer(QLineEdit* edit)
{
    const auto value = ParseInteger(edit->text());
    if (!value)
        fail(edit, QStringLiteral("请键入一个整数。"));
    return value;
}

std::optional<int> DataExchange::integerInRange(QLineEdit* edit, int min, int max)
{
    int member = 0;
    if (!integerInRange(edit, min, max, member))
        return std::nullopt;
    return member;
}

bool DataExchange::integerInRange(QLineEdit* edit, int min, int max, int& member)
{
    const auto value = integer(edit);
    if (!value)
        return false;
    member = *value;
    if (*value < min || *value > max) {
        fail(edit, QStringLiteral("请填入一个在%1和%2之间的整数。").arg(min).arg(max));
        return false;
    }
    return true;
}

std::optional<std::string> DataExchange::text(QLineEdit* edit, int maxGbkBytes)
{
    std::string value = edit->text().toStdString();
    if (qmk::GbkByteLength(value) > static_cast<std::size_t>(maxGbkBytes)) {
        fail(edit, QStringLiteral("请填入不多于%1个的字符。").arg(maxGbkBytes));
        return std::nullopt;
    }
    return value;
}

void LimitGbkBytes(QLineEdit* edit, int maxGbkBytes)
{
    edit->setValidator(new GbkLengthValidator(maxGbkBytes, edit));
}
