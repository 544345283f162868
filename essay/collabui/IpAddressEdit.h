// An IPv4 address typed into four number fields of 0 to 255.
#pragma once

#include <QHostAddress>
#include <QWidget>

#include <array>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // An empty field counts 0.
    QHostAddress address() const;
    // The four numbers joined with ".".
    QString text() const;
    void setAddress(const QHostAddress& address);

private:
    std::array<QLineEdit*, 4> m_fields{};
};
