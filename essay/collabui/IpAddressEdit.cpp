// An IPv4 address typed into four number fields of 0 to 255.
#include "IpAddressEdit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    // With no margins or spacing, the four fields and dots sit together like one field.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            row->addWidget(new QLabel(QStringLiteral("."), this));
        auto* field = new QLineEdit(this);
        // While editing, the validator lets an intermediate value such as 300 stay in the field,
        // which is why address() clamps.
        field->setValidator(new QIntValidator(0, 255, field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        m_fields[i] = field;
        row->addWidget(field);
    }
}

QHostAddress IpAddressEdit::address() const
{
    // Each field shifts in one byte. For example, 192, 168, 1 and 20 give 0xC0A80114.
    quint32 value = 0;
    // A number typed past 255 is taken as 255, as the field would correct it.
    for (const QLineEdit* field : m_fields)
        value = (value << 8) | std::min(field->text().toUInt(), 255U);
    return QHostAddress(value);
}

QString IpAddressEdit::text() const
{
    return address().toString();
}

void IpAddressEdit::setAddress(const QHostAddress& address)
{
    // An address that is not IPv4 gives 0, so all four fields show 0.
    const quint32 value = address.toIPv4Address();
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::number((value >> (8 * (3 - i))) & 0xFF));
}
