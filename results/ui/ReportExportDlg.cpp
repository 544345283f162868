// IDD 150 "报表导出": a grade's saved results, narrowed by a view, sorted and exported as four reports.
#include "ReportExportDlg.h"

#include "AbsenceReport.h"
#include "AnswerKeySheetChoice.h"
#include "BlankRateReport.h"
#include "ControlResizer.h"
#include "CorrectRateReport.h"
#include "DataExchange.h"
#include "GradeResultFiles.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ReportExportControls.h"
#include "ReportFile.h"
#include "ReportFilterExchange.h"
#include "ReportList.h"
#include "RosterFile.h"
#include "SaveReport.h"
#include "ScoreReportCsv.h"
#include "ScoreReportSheet.h"
#include "Settings.h"
#include "WidgetIds.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qmk::Q;

namespace {

// Every listed column is given this width each time showListing runs, so a column the user widened
// goes back to it after any view or sort.
constexpr int kColumnWidth = 100;

// The "查看" button each filter edit makes the default when it gains the focus.
constexpr std::pair<int, int> kEditDefaults[] = {{1060, 1063}, {1061, 1064}, {1062, 1065}, {1113, 1073}, {1114, 1073}};

using Path = std::filesystem::path;
using WriteResult = std::optional<std::string>;  // the failure's text, or nothing once written

// The absence report opens the grade's roster before it writes anything.
template <class Build>
WriteResult WriteWithRoster(const qmk::ReportInput& input, const Path& path, Build build)
{
    // The roster is read first: when it cannot be read, its error text is the result and no report
    // file is written.
    const std::optional<std::vector<std::string>> roster = qmk::ReadRosterStudentLines(input.grade);
    if (!roster)
        return qmk::RosterReadError(input.grade);
    return qmk::WriteReportFile(build(input, *roster), path);
}

// This workbook writer is the only one of the four that passes the chosen ExportTarget on to its
// builder; the other three ignore it.
WriteResult ExportScoreReportXls(const qmk::ReportInput& input, qmk::ExportTarget program, const Path& path)
{
    return qmk::WriteReportFile(
        qmk::BuildScoreSheet(input.listing, qmk::ScoreReportSource::ReportWindow, program), path);
}

// Every CSV writer builds its rows from the same ReportInput as its workbook twin and differs only
// in the builder it calls.
WriteResult ExportScoreReportCsv(const qmk::ReportInput& input, const Path& path)
{
    return qmk::WriteReportFile(qmk::BuildScoreCsv(input.listing, qmk::ScoreReportSource::ReportWindow), path);
}

WriteResult ExportCorrectRateReportXls(const qmk::ReportInput& input, qmk::ExportTarget, const Path& path)
{
    return qmk::WriteReportFile(qmk::BuildCorrectRateSheet(input), path);
}

WriteResult ExportCorrectRateReportCsv(const qmk::ReportInput& input, const Path& path)
{
    return qmk::WriteReportFile(qmk::BuildCorrectRateCsv(input), path);
}

WriteResult ExportBlankRateReportXls(const qmk::ReportInput& input, qmk::ExportTarget, const Path& path)
{
    return qmk::WriteReportFile(qmk::BuildBlankRateSheet(input), path);
}

WriteResult ExportBlankRateReportCsv(const qmk::ReportInput& input, const Path& path)
{
    return qmk::WriteReportFile(qmk::BuildBlankRateCsv(input), path);
}

WriteResult ExportAbsenceReportXls(const qmk::ReportInput& input, qmk::ExportTarget, const Path& path)
{
    return WriteWithRoster(input, path, qmk::BuildAbsenceSheet);
}

WriteResult ExportAbsenceReportCsv(const qmk::ReportInput& input, const Path& path)
{
    return WriteWithRoster(input, path, qmk::BuildAbsenceCsv);
}

// One report button's writers: what names the report and its file (the score report offers no name),
// the messages after saving, and what the grade's key file must give.
struct ReportWriters {
    // This is the same table connectHandlers ties to the report's button, so OnExportMessage finds
    // this row by asking it whether it knows the message.
    const qmk::ExportMessages* messages;
    // An empty text means no file name is proposed, as for the score report.
    std::string_view what;
    const char* workbookSaved;
    const char* csvSaved;
    // This decides in takeReportInput whether an unreadable key file stops the export.
    CReportExportDlg::ReportSubject subject;
    WriteResult (*workbook)(const qmk::ReportInput&, qmk::ExportTarget, const Path&);
    WriteResult (*csv)(const qmk::ReportInput&, const Path&);
};

using Subject = CReportExportDlg::ReportSubject;
// The row is chosen by asking each messages table about the message, not by position, so the order
// here only affects which row is tried first.
constexpr ReportWriters kReportWriters[] = {
    {&qmk::kReportWindowScoreMessages, "", "报表已另存至：", "成绩已保存至：", Subject::ExamSubject,
     ExportScoreReportXls, ExportScoreReportCsv},
    {&qmk::kReportWindowCorrectRateMessages, qmk::kCorrectRateReport, "正答率报表已保存至：", "正答率报表已保存至：",
     Subject::ExamSubject, ExportCorrectRateReportXls, ExportCorrectRateReportCsv},
    {&qmk::kReportWindowBlankRateMessages, qmk::kBlankRateReport, "报表已另存至：", "未涂率报表已保存至：",
     Subject::ExamSubject, ExportBlankRateReportXls, ExportBlankRateReportCsv},
    {&qmk::kReportWindowAbsenceMessages, qmk::kAbsenceReport, "报表已另存至：", "缺考情况报表已保存至：",
     Subject::TitleOnly, ExportAbsenceReportXls, ExportAbsenceReportCsv},
};

} // namespace

// The controls must exist before connectHandlers looks them up by id, and OnInitDialog fills them,
// so this order is required.
CReportExportDlg::CReportExportDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD150"));
    setWindowTitle(QStringLiteral("报表导出"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    buildControls();
    connectHandlers();
    OnInitDialog();
}

CReportExportDlg::~CReportExportDlg() = default;

void CReportExportDlg::buildControls()
{
    // The controls are placed at fixed rectangles on this client widget; the margin-free layout
    // lets it fill the dialog, and the minimum size keeps every rectangle visible.
    auto* client = new QWidget(this);
    client->setMinimumSize(qmk::kReportClientSize);
    qmk::CreateReportControls(client);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);

    // Each control's object name is its id in decimal, so findChild by that text fills the member;
    // it is left null when no such control exists.
    auto control = [client]<class Widget>(int id, Widget*& member) {
        member = client->findChild<Widget*>(QString::number(id));
    };
    control(1059, m_listResult);
    control(1008, m_comboGrade);
    control(1066, m_grpResults);
    control(1067, m_lblCount);
    control(1060, m_edtClass);
    control(1061, m_edtCode);
    control(1062, m_edtName);
    control(1113, m_edtScoreFrom);
    control(1114, m_edtScoreTo);
    // The limits count GBK bytes, not characters, so a Chinese character uses more of each limit
    // than an ASCII one.
    LimitGbkBytes(m_edtClass, qmk::kClassFilterBytes);
    LimitGbkBytes(m_edtCode, qmk::kCodeFilterBytes);
    LimitGbkBytes(m_edtName, qmk::kNameFilterBytes);

    // Only the ids are handed over here; the resizer takes its first rectangles when it is armed
    // in showEvent.
    std::vector<ControlResizer::Control> resized;
    for (const int id : qmk::ReportResizedControls())
        resized.push_back({id});
    m_resizer = new ControlResizer(this, std::move(resized));
}

void CReportExportDlg::connectHandlers()
{
    // findChild searches every level of the dialog's children, so buttons placed on the client
    // widget are found.
    auto button = [this](int id) { return findChild<QPushButton*>(QString::number(id)); };
    const std::pair<int, void (CReportExportDlg::*)()> handlers[] = {
        {1071, &CReportExportDlg::OnViewGrade},   {1063, &CReportExportDlg::OnViewClass},
        {1064, &CReportExportDlg::OnViewExamNo},  {1065, &CReportExportDlg::OnViewName},
        {1073, &CReportExportDlg::OnViewScoreRange}, {1072, &CReportExportDlg::OnSortByCode},
        {1068, &CReportExportDlg::OnSortByClass}, {1069, &CReportExportDlg::OnSortByScore},
        {1, &CReportExportDlg::OnOK},
    };
    // Each button's clicked signal is connected straight to its handler; a button that was not
    // found gives a null sender, and that connect fails.
    for (const auto& [id, handler] : handlers)
        connect(button(id), &QPushButton::clicked, this, handler);
    const std::pair<int, const qmk::ExportMessages*> exports[] = {
        {1070, &qmk::kReportWindowScoreMessages},
        {1099, &qmk::kReportWindowCorrectRateMessages},
        {1100, &qmk::kReportWindowBlankRateMessages},
        {1101, &qmk::kReportWindowAbsenceMessages},
    };
    // The pointer to the static messages table is copied into the lambda, so it stays valid after
    // the loop ends.
    for (const auto& [id, messages] : exports)
        connect(button(id), &QPushButton::clicked, this, [this, messages = messages] { ChooseExportTarget(*messages); });
    // A header click sorts by that column; the sort buttons below use a different sort call on the
    // listing.
    connect(m_listResult->horizontalHeader(), &QHeaderView::sectionClicked, this, &CReportExportDlg::OnColumnClick);
    // Both score edits map to 1073, so either one gaining the focus makes the score-range view the
    // default.
    for (const auto& [edit, _] : kEditDefaults)
        findChild<QLineEdit*>(QString::number(edit))->installEventFilter(this);
    // OK is the default until a filter edit takes the focus and eventFilter moves the default to
    // that edit's view button.
    button(1)->setDefault(true);
}

// The grade of the last answer-key entry is shown first.
void CReportExportDlg::OnInitDialog()
{
    // The group box is titled "grade-subject" from the last answer-key entry; the grade view later
    // titles it with the grade alone.
    const qmk::SheetChoice last = qmk::ReadLastSheetChoice();
    m_grpResults->setTitle(Q(last.grade + "-" + last.subject));
    UpdateData(false);
    for (const std::string& grade : qmk::ReadSheetChoiceLists().grades)
        m_comboGrade->addItem(Q(grade));
    // findText gives -1 when the last grade is not among the listed grades, and then no item is
    // selected.
    m_comboGrade->setCurrentIndex(m_comboGrade->findText(Q(last.grade)));

    // The shown grade must be set before readShownResults, which reads that grade's file.
    m_strShownGrade = last.grade;
    const std::optional<qmk::ResultFileContent> file = readShownResults();
    // A read failure has already been shown; the list stays empty and the key is not loaded.
    if (!file)
        return;
    m_listing.show(*file);
    showListing();
    UpdateData(false);
    loadKey();
}

void CReportExportDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The resizer is armed only on the first show, so later shows do not change the factors taken
    // then.
    if (!m_bResizeArmed) {
        // The factors come from the window as first shown, before any maximizing.
        m_resizer->Arm();
        m_bResizeArmed = true;
    }
}

bool CReportExportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The watched object is matched by its object name against the edit ids; the event is always
    // passed on to the base class, so the edit still gets the focus.
    if (event->type() == QEvent::FocusIn)
        for (const auto& [edit, view] : kEditDefaults)
            if (watched->objectName() == QString::number(edit))
                findChild<QPushButton*>(QString::number(view))->setDefault(true);
    return QDialog::eventFilter(watched, event);
}

bool CReportExportDlg::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // The direction that writes to the controls never fails: each filter member is written
        // back as text.
        m_edtClass->setText(Q(m_filters.classFilter.text()));
        m_edtCode->setText(Q(m_filters.codeFilter));
        m_edtName->setText(Q(m_filters.nameFilter));
        std::vector<std::string> grades;
        for (int i = 0; i < m_comboGrade->count(); ++i)
            grades.push_back(m_comboGrade->itemText(i).toStdString());
        // The grade is selected only when GradeItemFor finds it among the combo's current items;
        // otherwise the current selection stays.
        if (const std::optional<int> item = qmk::GradeItemFor(grades, m_filters.gradeChoice))
            m_comboGrade->setCurrentIndex(*item);
        m_edtScoreFrom->setText(QString::number(m_filters.scoreFrom));
        m_edtScoreTo->setText(QString::number(m_filters.scoreTo));
        return true;
    }
    const qmk::ReportFilterTexts texts{
        m_edtClass->text().toStdString(),
        m_edtCode->text().toStdString(),
        m_edtName->text().toStdString(),
        m_comboGrade->currentIndex() >= 0 ? m_comboGrade->currentText().toStdString() : std::string(),
        m_edtScoreFrom->text().toStdString(),
        m_edtScoreTo->text().toStdString(),
    };
    // ReadReportFilters parses the texts into m_filters and returns the first field that failed,
    // if any.
    const std::optional<qmk::FilterFailure> failure = qmk::ReadReportFilters(texts, m_filters);
    if (!failure)
        return true;
    // The order of this array must match FilterFailure's field numbering, because the field is
    // cast straight to an index here.
    QWidget* const controls[] = {m_edtClass, m_edtCode, m_edtName, m_comboGrade, m_edtScoreFrom, m_edtScoreTo};
    DataExchange(this).fail(controls[static_cast<int>(failure->field)], Q(failure->text));
    return false;
}

// ---- views and sorts ----------------------------------------------------------------------------

std::optional<qmk::ResultFileContent> CReportExportDlg::readShownResults()
{
    // A failure is shown here, so callers only test whether content came back.
    qmk::FileRead<qmk::ResultFileContent> file = qmk::ReadGradeResultFile(m_strShownGrade);
    if (!file.content)
        showFailure(file.failure);
    return std::move(file.content);
}

void CReportExportDlg::loadKey()
{
    // A failed key load is shown and nothing else happens; callers go on.
    if (const std::optional<std::string> failure = qmk::LoadGradeKey(m_strShownGrade, theApp()))
        showFailure(*failure);
}

void CReportExportDlg::showListing()
{
    const std::vector<std::string>& columns = m_listing.columns();
    const std::vector<std::vector<std::string>>& rows = m_listing.rows();
    // The old rows are cleared before the column count changes, so no stale cells are left under
    // the new columns.
    m_listResult->setRowCount(0);
    m_listResult->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        m_listResult->setHorizontalHeaderItem(c, new QTableWidgetItem(Q(columns[c])));
        m_listResult->setColumnWidth(c, kColumnWidth);
    }
    m_listResult->setRowCount(static_cast<int>(rows.size()));
    // Each row is filled only up to its own length, so a short row leaves its last cells blank.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            m_listResult->SetItemText(r, c, Q(rows[r][c]));
    // The count label shows the number of rows listed now, after any view, not the number in the
    // file.
    m_lblCount->setNum(static_cast<int>(rows.size()));
}

void CReportExportDlg::showFailure(const std::string& text)
{
    qmk::MessageBox(this, Q(text), qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Stop);
}

// The grade view is the one that changes the grade shown: its rows, its columns and its key.
void CReportExportDlg::OnViewGrade()
{
    // The listing is cleared first, so a grade whose file cannot be read is shown as an empty
    // table.
    m_listing.clear();
    // The validation result is ignored: after a failed check the grade switched to is
    // m_filters.gradeChoice as it stands.
    UpdateData(true);
    m_grpResults->setTitle(Q(m_filters.gradeChoice));
    m_strShownGrade = m_filters.gradeChoice;
    const std::optional<qmk::ResultFileContent> file = readShownResults();
    if (file)
        m_listing.show(*file);
    showListing();
    // On a read failure the key is not reloaded, and the table has already been shown empty.
    if (!file)
        return;
    UpdateData(false);
    loadKey();
}

// A view lists the shown grade's lines that pass it, under the columns already listed. A failed field
// check has been shown; the view goes on with the members as they stand.
void CReportExportDlg::runView(qmk::ResultView view)
{
    // Only the rows are dropped; the columns stay so the view lists its lines under them.
    m_listing.clearRows();
    UpdateData(true);
    qmk::ResetFiltersFor(view, m_filters);
    if (const std::optional<qmk::ResultFileContent> file = readShownResults()) {
        // showView returns a prompt for the user, and an empty prompt means there is nothing to
        // tell.
        const std::string prompt = m_listing.showView(view, m_filters, *file);
        if (!prompt.empty())
            qmk::MessageBox(this, Q(prompt));
    }
    // showListing runs even when the file could not be read, so the table is left with its columns
    // and no rows.
    showListing();
    UpdateData(false);
}

void CReportExportDlg::OnViewClass()
{
    runView(qmk::ResultView::Class);
}

void CReportExportDlg::OnViewExamNo()
{
    runView(qmk::ResultView::ExamNumber);
}

void CReportExportDlg::OnViewName()
{
    runView(qmk::ResultView::Name);
}

void CReportExportDlg::OnViewScoreRange()
{
    runView(qmk::ResultView::ScoreRange);
}

void CReportExportDlg::OnColumnClick(int column)
{
    m_listing.sortByHeader(column);
    showListing();
}

void CReportExportDlg::OnSortByCode()
{
    m_listing.sortByButton(qmk::ResultFileLine::kExamNumber);
    showListing();
}

// "按年级" sorts by the class column.
void CReportExportDlg::OnSortByClass()
{
    m_listing.sortByButton(qmk::ResultFileLine::kClass);
    showListing();
}

void CReportExportDlg::OnSortByScore()
{
    m_listing.sortByButton(qmk::ResultFileLine::kTotal);
    showListing();
}

void CReportExportDlg::OnOK()
{
    // The background is refreshed before validation; the dialog closes only when every field
    // passes.
    qmk::RefreshBackground();
    if (UpdateData(true))
        accept();
}

// ---- exports ------------------------------------------------------------------------------------

void CReportExportDlg::ChooseExportTarget(const qmk::ExportMessages& messages)
{
    // The user's choice of target is turned into a message id and handled exactly as if the
    // message had arrived.
    OnExportMessage(messages.messageFor(qmk::ChooseExportTarget()));
}

// The writer is chosen by the message; the file is asked for first, and only then are the grade set,
// the key file and the roster read and the rows taken, so that a cancelled export changes nothing.
void CReportExportDlg::OnExportMessage(int message)
{
    for (const ReportWriters& report : kReportWriters) {
        const std::optional<qmk::ExportTarget> target = report.messages->targetOf(message);
        if (!target)
            continue;
        // The result is ignored, so the export uses the filters as they stand when a field check
        // fails.
        UpdateData(true);
        const bool csv = *target == qmk::ExportTarget::Csv;
        // For example, the correct-rate report's name is made from the shown grade, the class
        // filter and kCorrectRateReport.
        const QString name =
            report.what.empty() ? QString() : Q(qmk::ReportName(m_strShownGrade, m_filters.classFilter, report.what));
        qmk::SaveReportAs(this, csv ? qmk::kCsvReport : qmk::kWorkbookReport, name,
                          QString::fromUtf8(csv ? report.csvSaved : report.workbookSaved),
                          [&](const std::filesystem::path& path) -> WriteResult {
                              // The snapshot is taken inside the writer, so it reflects the
                              // listing at the moment a path was chosen.
                              const ReportSnapshot snapshot = takeReportInput(report.subject);
                              if (!snapshot.input)
                                  return snapshot.failure;
                              return csv ? report.csv(*snapshot.input, path)
                                         : report.workbook(*snapshot.input, *target, path);
                          });
    }
}

CReportExportDlg::ReportSnapshot CReportExportDlg::takeReportInput(ReportSubject subject)
{
    CQMKApp& app = theApp();
    // The app's grade is set even when the subject read fails below.
    app.m_strGrade = m_strShownGrade;
    const qmk::FileRead<std::string> read = qmk::ReadGradeSubject(m_strShownGrade);
    // Only a report that needs the exam subject stops here; a title-only report goes on with an
    // empty subject.
    if (!read.content && subject == ReportSubject::ExamSubject)
        return {std::nullopt, read.failure};
    const std::string subjectText = read.content.value_or(std::string());
    // A title-only report never overwrites the app's subject.
    if (subject == ReportSubject::ExamSubject)
        app.m_strSubject = subjectText;
    qmk::ReportInput input = qmk::ReportInputOf(m_strShownGrade, subjectText, m_filters.classFilter,
                                                CalendarDate::Today(), m_listing.columns(), m_listing.rows(),
                                                qmk::KeyAnswersOf(app));
    // The exam-number digit count comes from the app after the input is built, overriding whatever
    // ReportInputOf put there.
    input.examDigits = app.m_nCodeNum;
    return {std::move(input), {}};
}
