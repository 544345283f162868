// Reads and checks dialog fields; a field that fails is reported, focused, and stops the handler.
#include "DataExchange.h"

#include "FieldChecks.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "WidgetIds.h"

#include <QLineEdit>
#include <QValidator>

namespace {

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

void DataExchange::fail(QWidget* control, const QString& message)
{
    qmk::MessageBox(m_dialog, message, qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Warning);
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

std::optional<int> DataExchange::integer(QLineEdit* edit)
{
    const auto value = qmk::ParseFieldInteger(edit->text().toStdString());
    if (!value)
        fail(edit, qmk::Q(qmk::NotIntegerText()));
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
    const auto failure = qmk::ExchangeInteger(edit->text().toStdString(), min, max, member);
    if (failure)
        fail(edit, qmk::Q(*failure));
    return !failure;
}

std::optional<std::string> DataExchange::text(QLineEdit* edit, int maxGbkBytes)
{
    std::string value;
    if (const auto failure = qmk::ExchangeText(edit->text().toStdString(), maxGbkBytes, value)) {
        fail(edit, qmk::Q(*failure));
        return std::nullopt;
    }
    return value;
}

void LimitGbkBytes(QLineEdit* edit, int maxGbkBytes)
{
    edit->setValidator(new GbkLengthValidator(maxGbkBytes, edit));
}
