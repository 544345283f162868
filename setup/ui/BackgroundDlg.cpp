// Whether closing certain windows switches the main window back to its first background picture.
#include "BackgroundDlg.h"

#include "ExamSettings.h"
#include "QMKApp.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used both as the radios' group ids and as the values of m_nRadio, so checkedId maps straight to
// on or off.
constexpr int kOn = 0;
constexpr int kOff = 1;

} // namespace

CBackgroundDlg::CBackgroundDlg(QWidget* parent) : QDialog(parent), m_radios(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("IDD162"));
    setWindowTitle(QStringLiteral("背景图片设置"));
    auto* group = new QGroupBox(QStringLiteral("背景变换"), this);
    auto* row = new QHBoxLayout(group);
    // index becomes the button's group id, and id its widget id.
    const struct {
        int index;
        int id;
        const char* text;
    } radios[] = {{kOn, 1020, "启用"}, {kOff, 1021, "关闭"}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(QString::fromUtf8(radio.text), group);
        qmk::WithId(button, radio.id);
        m_radios->addButton(button, radio.index);
        row->addWidget(button);
    }

    // There is no Cancel button; Esc and the close box leave the setting as it was.
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    qmk::WithId(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CBackgroundDlg::OnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
    OnInitDialog();
}

void CBackgroundDlg::OnInitDialog()
{
    // The dialog opens on the stored setting, read through StoredBackgroundChange.
    m_nRadio = qmk::StoredBackgroundChange() ? kOn : kOff;
    m_radios->button(m_nRadio)->setChecked(true);
}

void CBackgroundDlg::OnOK()
{
    // checkedId gives kOn or kOff, since both radios were added with those ids and one is checked
    // from the start.
    m_nRadio = m_radios->checkedId();
    // Only OK applies the change, handing it to the application through ApplyBackgroundChange.
    qmk::ApplyBackgroundChange(theApp(), m_nRadio == kOn);
    accept();
}
