// The student import window: a grade and a source (spreadsheet, CSV file or pasted text) for its roster.
#include "StudentImportDlg.h"

#include "DetachedWork.h"
#include "DialogButtons.h"
#include "FaqDlg.h"
#include "FileDialogs.h"
#include "GroupNameList.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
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
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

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
      m_note(new QLabel(this)),
      m_reading(new QFutureWatcher<qmk::RosterImport>(this))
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
    m_inputs = {m_gradeCombo, spreadsheet, csv, m_pathEdit, browse, m_okButton, asText, help};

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
    connect(m_reading, &QFutureWatcherBase::finished, this, &CStudentImportDlg::OnStudentFileRead);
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
    // Workbooks are told apart by content, so both workbook formats are offered; spreadsheet programs save
    // tab-separated "Unicode text" as .txt, which the CSV import reads too.
    const QString filter = m_format->checkedId() == kCsv ? QStringLiteral("CSV或文本文件(*.csv *.txt)")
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
        readStudentFile(kSpreadsheet);
        return;
    }
    if (m_strPath.empty()) {
        qmk::MessageBox(this, QStringLiteral("请指定将要导入的学生信息CSV文件"));
        return;
    }
    readStudentFile(kCsv);
}

// The largest workbook the reader takes needs seconds, an .xls up to its helper's time limit: the file is
// read on a detached thread while the window goes on answering, and saved here once read. Nobody joins
// it, so Cancel closes the window at once; it holds only the path and the promise, writes nothing, and
// its read ends within the reader's limits. It takes none of the threads picture decodes fill, so it
// never waits behind a decode; it may wait behind imports given up before it, as at most two are read
// at once.
void CStudentImportDlg::readStudentFile(Format format)
{
    m_readFormat = format;
    auto promise = std::make_shared<QPromise<qmk::RosterImport>>();
    m_reading->setFuture(promise->future());
    promise->start();
    setReading(true);
    const auto read = [promise, format, path = std::filesystem::path(m_strPath), digits = theApp().m_nCodeNum] {
        promise->addResult(format == kSpreadsheet ? qmk::ImportFromSpreadsheet(path, digits)
                                                  : qmk::ImportFromCsv(path, digits));
        promise->finish();
    };
    if (!qmk::StartDetachedAlone(read))
        read();
}

void CStudentImportDlg::OnStudentFileRead()
{
    if (m_reading->isCanceled())
        return;
    setReading(false);
    // A spreadsheet import frees later keys holding the grade, and closes the window whatever it came to.
    const bool spreadsheet = m_readFormat == kSpreadsheet;
    const auto outcome = qmk::SaveImportedRoster(m_strGrade, m_reading->result(), spreadsheet);
    showMessages(outcome.messages);
    if (spreadsheet || outcome.saved)
        accept();
}

void CStudentImportDlg::done(int result)
{
    m_reading->cancel();
    QDialog::done(result);
}

void CStudentImportDlg::setReading(bool reading)
{
    for (QWidget* input : m_inputs)
        input->setEnabled(!reading);
    m_note->setText(reading ? QStringLiteral("正在读取学生信息，请稍候……") : QString());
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
