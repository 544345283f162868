// How many graded sheets pass between two writes of the backup file.
#include "AutoBackupDlg.h"

#include "CNumbers.h"
#include "DialogButtons.h"
#include "ExamSettings.h"
#include "QMKApp.h"
#include "UpDownButtons.h"
#include "WidgetIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kSpinMin = 10;
constexpr int kSpinMax = 100;

} // namespace

CAutoBackupDlg::CAutoBackupDlg(QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)), m_spin(new UpDownButtons(this))
{
    setObjectName(QStringLiteral("IDD170"));
    setWindowTitle(QStringLiteral("自动备份设置"));
    qmk::WithId(m_edit, 1007);
    // Any digits may be typed, also outside the range the arrows step through.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    qmk::WithId(m_spin, 1098);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("每阅"), this));
    row->addWidget(m_edit);
    row->addWidget(m_spin);
    row->addWidget(new QLabel(QStringLiteral("份自动备份一次。"), this));
    row->addStretch(1);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    connect(buttons.ok, &QPushButton::clicked, this, &CAutoBackupDlg::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("1、数值越小会影响软件阅卷性能。建议值为50。"), this));
    layout->addWidget(new QLabel(QStringLiteral("2、备份文件自动保存在软件安装目录。文件名为：interrupt.bak。"), this));
    layout->addWidget(buttons.box);
    OnInitDialog();
}

// Opens on the interval in effect, which is 50 when qmk.ini has none, within the arrows' range; a
// number outside it may still be typed.
void CAutoBackupDlg::OnInitDialog()
{
    m_spin->setBuddy(m_edit, kSpinMin, kSpinMax);
    m_spin->setPosition(theApp().m_nAutoBackupNum);
}

void CAutoBackupDlg::OnOK()
{
    qmk::ApplyAutoBackupNum(theApp(), qmk::LeadingInteger(m_edit->text().toStdString()));
    accept();
}
