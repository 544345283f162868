// How many exam-number digits are read from a sheet.
#include "CodeNumDlg.h"

#include "CNumbers.h"
#include "DialogButtons.h"
#include "ExamSettings.h"
#include "QMKApp.h"
#include "UpDownButtons.h"
#include "WidgetIds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSpinMin = 1;
constexpr int kSpinMax = 15;

} // namespace

CCodeNumDlg::CCodeNumDlg(QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)), m_spin(new UpDownButtons(this))
{
    setObjectName(QStringLiteral("IDD161"));
    setWindowTitle(QStringLiteral("考号设置"));
    // Only the arrows change the number.
    qmk::WithId(m_edit, 1007);
    m_edit->setReadOnly(true);
    m_edit->setAlignment(Qt::AlignCenter);
    qmk::WithId(m_spin, 1098);

    auto* group = new QGroupBox(QStringLiteral("考号位数"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_edit);
    row->addWidget(m_spin);
    row->addStretch(1);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    // Kept so that Esc still closes the dialog without a change.
    buttons.cancel->hide();
    connect(buttons.ok, &QPushButton::clicked, this, &CCodeNumDlg::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("1、默认4位，非特殊情况无需更改。"), this));
    layout->addWidget(new QLabel(QStringLiteral("2、只有当本设置小于对应答题卡属性时才会起作用"), this));
    layout->addWidget(buttons.box);
    OnInitDialog();
}

// Opens on the digits in effect, which are 4 when qmk.ini has none, within the arrows' range.
void CCodeNumDlg::OnInitDialog()
{
    m_spin->setBuddy(m_edit, kSpinMin, kSpinMax);
    m_spin->setPosition(theApp().m_nCodeNum);
}

void CCodeNumDlg::OnOK()
{
    qmk::ApplyCodeNum(theApp(), qmk::LeadingInteger(m_edit->text().toStdString()));
    accept();
}
