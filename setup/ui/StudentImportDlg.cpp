// The student import window: a grade and a source (spreadsheet, CSV file or pasted text) for its roster.
#include "StudentImportDlg.h"

#include "DialogButtons.h"
#include "FaqDlg.h"
#include "FileDialogs.h"
#include "GroupNameList.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "StudentImport.h"
#include "StudentTextImportDlg.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Enter must not press these buttons: it belongs to the edit or the dialog's default button.
QPushButton* MakeButton(const char* text, int id, QWidget* parent)
{
    QPushButton* button = MakeIdButton(id, QString::fromUtf8(text), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CStudentImportDlg::CStudentImportDlg(QWidget* parent)
    : QDialog(parent),
      m_gradeCombo(new QComboBox(this)),
      m_format(new QButtonGroup(this)),
      m_pathEdit(new QLineEdit(this)),
      m_okButton(MakeButton("确定(导入)", 1, this)),
      m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("IDD133"));
    setWindowTitle(QStringLiteral("导入学生信息表"));
    qmk::WithId(m_gradeCombo, 1008);
    qmk::WithId(m_pathEdit, 1012);
    qmk::WithId(m_note, 1191);
    m_okButton->setDefault(true);
    auto* spreadsheet = new QRadioButton(QStringLiteral("Excel"), this);
    qmk::WithId(spreadsheet, 1108);
    auto* csv = new QRadioButton(QStringLiteral("Csv"), this);
    qmk::WithId(csv, 1109);
    m_format->addButton(spreadsheet, kSpreadsheet);
    m_format->addButton(csv, kCsv);
    spreadsheet->setChecked(true);
    auto* browse = MakeButton("浏览", 1001, this);
    auto* cancel = MakeButton("取消", 2, this);
    auto* asText = MakeButton("文本格式导入", 1192, this);
    auto* help = MakeButton("查看excel格式", 1196, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("年级选择："), this), 0, 0);
    grid->addWidget(m_gradeCombo, 0, 1, 1, 2);
    auto* formats = new QHBoxLayout;
    formats->addWidget(spreadsheet);
    formats->addWidget(csv);
    formats->addStretch(1);
    grid->addLayout(formats, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件位置："), this), 2, 0);
    grid->addWidget(m_pathEdit, 2, 1);
    grid->addWidget(browse, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(asText);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &CStudentImportDlg::OnBrowseStudentFile);
    connect(m_okButton, &QPushButton::clicked, this, &CStudentImportDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(asText, &QPushButton::clicked, this, &CStudentImportDlg::OnImportAsText);
    connect(help, &QPushButton::clicked, this, &CStudentImportDlg::OnShowFormatHelp);
    OnInitDialog();
}

// Every grade defined, sorted; without any the window can only point to where grades are set up.
void CStudentImportDlg::OnInitDialog()
{
    const auto grades = qmk::GroupNameList::Load(qmk::SettingsFile(), qmk::settings::GradeList);
    for (const auto& grade : grades.items())
        m_gradeCombo->addItem(QString::fromStdString(grade));
    m_gradeCombo->setCurrentIndex(-1);
    if (m_gradeCombo->count() == 0) {
        m_note->setText(QStringLiteral("请先在【年级科目设置】窗口进行年级设置。"));
        m_gradeCombo->setEnabled(false);
        m_okButton->setEnabled(false);
    }
}

void CStudentImportDlg::OnBrowseStudentFile()
{
    // Workbooks are told apart by content, so both workbook formats are offered.
    const QString filter = m_format->checkedId() == kCsv ? QStringLiteral("CSV文件(*.csv)")
                                                         : QStringLiteral("xls文件(*.xls *.xlsx)");
    const QString path = qmk::ChooseOpenFile(this, QString(), QString(), filter);
    if (!path.isEmpty())
        m_pathEdit->setText(path);
}

void CStudentImportDlg::OnOK()
{
    m_strGrade = m_gradeCombo->currentText().toStdString();
    m_strPath = m_pathEdit->text().toStdString();
    if (m_strGrade.empty()) {
        qmk::MessageBox(this, QStringLiteral("请选择要导入学生信息的年级"));
        return;
    }
    if (m_format->checkedId() == kSpreadsheet) {
        if (m_strPath.empty()) {
            qmk::MessageBox(this, QStringLiteral("请指定将要导入的学生信息Excel文件"));
            return;
        }
        // The built-in reader stands in for the spreadsheet program, so it is always there.
        OnImportStudentsExcel();
        accept();
        return;
    }
    if (m_strPath.empty()) {
        qmk::MessageBox(this, QStringLiteral("请指定将要导入的学生信息CSV文件"));
        return;
    }
    const auto outcome = qmk::SaveImportedRoster(m_strGrade, qmk::ImportFromCsv(m_strPath), false);
    showMessages(outcome.messages);
    if (outcome.saved)
        accept();
}

void CStudentImportDlg::OnImportStudentsExcel()
{
    const auto outcome = qmk::SaveImportedRoster(m_strGrade, qmk::ImportFromSpreadsheet(m_strPath), true);
    showMessages(outcome.messages);
}

void CStudentImportDlg::OnImportAsText()
{
    m_strGrade = m_gradeCombo->currentText().toStdString();
    if (m_strGrade.empty()) {
        qmk::MessageBox(this, QStringLiteral("请选择要导入学生信息的年级"));
        return;
    }
    CStudentTextImportDlg text(m_strGrade, this);
    if (text.exec() == QDialog::Accepted)
        showMessages(text.outcomeMessages());
    reject();
}

void CStudentImportDlg::OnShowFormatHelp()
{
    CFaqDlg help(this, QStringLiteral("student.mht"));
    help.exec();
}

void CStudentImportDlg::showMessages(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        qmk::MessageBox(this, QString::fromStdString(message));
}
