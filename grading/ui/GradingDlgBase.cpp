// What both grading windows share: the result list, the status log, the roster, the voice and the
// grading step with the host calls that do the same in either window.
#include "GradingDlgBase.h"

#include "DuplicateCodeDlg.h"
#include "GradingResultsSave.h"
#include "GradingWidgets.h"
#include "CalendarDate.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ReportFile.h"
#include "RosterFile.h"
#include "SavedExamResults.h"
#include "SaveReport.h"
#include "ScoreReportCsv.h"
#include "ScoreReportSheet.h"
#include "Sound.h"
#include "UiPort.h"
#include "UnknownCodeDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidgetItem>

CGradingDlgBase::CGradingDlgBase(QWidget* parent)
    : QDialog(parent), m_step(theApp(), m_results, *this),
      m_backup([this](const FileFailure& failure) {
          qmk::UiPort(this).post([this, text = failure.Text()] { qmk::MessageBox(this, Q(text)); });
      })
{
}

void CGradingDlgBase::log(const std::string& text)
{
    m_logText += text;
    QString shown = Q(text);
    shown.remove(QLatin1Char('\r'));
    m_edtLog->moveCursor(QTextCursor::End);
    m_edtLog->insertPlainText(shown);
    m_edtLog->verticalScrollBar()->setValue(m_edtLog->verticalScrollBar()->maximum());
}

void CGradingDlgBase::clearLog()
{
    m_logText.clear();
    m_edtLog->clear();
}

void CGradingDlgBase::showMessage(const std::string& text)
{
    qmk::MessageBox(this, Q(text));
}

void CGradingDlgBase::beep()
{
    QApplication::beep();
}

ConflictAnswer CGradingDlgBase::askDuplicateCode(const DuplicateCode& conflict, const cv::Mat& markedPicture)
{
    CDuplicateCodeDlg dialog(this, conflict, markedPicture);
    dialog.exec();
    return dialog.answer();
}

ConflictAnswer CGradingDlgBase::askUnknownCode(const std::string& code, const cv::Mat& markedPicture)
{
    CUnknownCodeDlg dialog(this, code, markedPicture);
    dialog.exec();
    return dialog.answer();
}

void CGradingDlgBase::resultsChanged()
{
    m_bSaved = false;
    refreshResults();
}

// Only the rows that went leave the list and only the rows above them change their number, so a sheet
// that replaces a row of a long list costs little more than one added to it. The numbers are new cells:
// a cell's text changed in place is first looked for among all the list's cells once rows have gone.
void CGradingDlgBase::rowsRemoved(const std::vector<int>& rowsLastFirst)
{
    m_bSaved = false;
    for (const int row : rowsLastFirst)
        m_lstResult->removeRow(row);
    const int renumbered = rowsLastFirst.empty() ? 0 : std::min(rowsLastFirst.back(), m_results.rowCount());
    for (int row = 0; row < renumbered; ++row) {
        m_lstResult->setItem(row, ResultTable::kSequence,
                             new QTableWidgetItem(Q(m_results.cell(row, ResultTable::kSequence))));
    }
}

void CGradingDlgBase::playSound(const std::string& path)
{
    qmk::PlaySoundAsync(path);
}

void CGradingDlgBase::speak(const std::string& text)
{
    m_voice.setRate(m_nVoiceRate);
    m_voice.speakAsync(text);
}

void CGradingDlgBase::showCount(int rows)
{
    m_lblCount->setNum(rows);
}

void CGradingDlgBase::writeBackup()
{
    m_backup.write(BackupFileLines(theApp(), m_results));
}

void CGradingDlgBase::loadRoster()
{
    const std::string& grade = theApp().m_strGrade;
    const std::optional<int> count = qmk::LoadRosterSlots(grade, theApp().m_aStudent);
    if (!count)
        qmk::MessageBox(this, Q(qmk::RosterReadError(grade)));
    m_nStudentCount = count.value_or(0);
}

CGradingDlgBase::ExamOpening CGradingDlgBase::openExamState()
{
    const CQMKApp& app = theApp();
    if (app.m_strGrade.empty()) {
        m_bLocked = true;
        qmk::MessageBox(this, QStringLiteral("请先录入本次阅卷的年级、科目和标准答案"));
        m_btnStart->setText(QStringLiteral("请先录入标准答案"));
        m_btnStart->setEnabled(false);
        return ExamOpening::Locked;
    }
    loadRoster();
    m_lblExam->setText(Q(CalendarDate::Today().Text() + "_" + app.m_strGrade + "_" + app.m_strSubject));
    if (!app.m_strSubject.empty())
        return ExamOpening::Ready;
    qmk::MessageBox(this, QStringLiteral("您尚未录入阅卷信息！"));
    return ExamOpening::WithoutSubject;
}

void CGradingDlgBase::openResultList(ExamOpening opening)
{
    const bool ready = opening == ExamOpening::Ready;
    m_results.setTitles(ready ? ResultTable::TitlesForKey(theApp()) : ResultTable::FixedTitles());
    showResultColumns();
    if (ready)
        listSavedResults();
}

void CGradingDlgBase::listSavedResults()
{
    qmk::SavedExamResults saved = qmk::ReadSavedExamResults(theApp());
    if (saved.asksBeforeReplacing())
        log(saved.openingNote());
    if (saved.kind != qmk::SavedExamResults::Kind::ThisExam)
        return;
    const std::size_t listed = saved.rows.size();
    m_results.setAddedTitles(std::move(saved.addedTitles));
    listBelow(std::move(saved.rows));
    m_bSaved = true;
    log("◆已列出此前保存的本次考试阅卷记录" + std::to_string(listed) + "条\r\n");
}

void CGradingDlgBase::listBelow(std::vector<SavedResultRow> rows)
{
    m_results.appendSavedRows(std::move(rows));
    m_results.renumber();
    redrawResults();
    showCount(m_results.runRowCount());
}

void CGradingDlgBase::deleteRow(int row)
{
    m_results.removeRow(row);
    m_bSaved = false;
    redrawResults();
}

bool CGradingDlgBase::clearResults()
{
    const int saved = m_results.savedRowCount();
    if (saved > 0
        && !qmk::ConfirmOkCancel(this, Q("列表中有" + std::to_string(saved)
                                         + "条记录已保存在result.csv中。清空后再保存，这些记录将从result.csv中删除，"
                                           "删除前的result.csv另存一份。\n是否清空？")))
        return false;
    m_results.removeAllRows();
    m_bSaved = m_bSaved && saved == 0;
    redrawResults();
    showCount(0);
    return true;
}

void CGradingDlgBase::rowCorrected(int row)
{
    m_bSaved = false;
    refreshResultRow(row);
}

void CGradingDlgBase::showResultColumns()
{
    std::vector<std::pair<QString, int>> columns;
    for (int c = 0; c < m_results.columnCount(); ++c)
        columns.emplace_back(Q(m_results.title(c)), c < ResultTable::kFirstQuestion ? 100 : 80);
    SetColumns(m_lstResult, columns);
}

void CGradingDlgBase::refreshResultRow(int row)
{
    for (int c = 0; c < m_results.columnCount(); ++c)
        m_lstResult->SetItemText(row, c, Q(m_results.cell(row, c)));
}

// A new row at the top is inserted alone, so that a long run does not redraw the whole list per sheet.
void CGradingDlgBase::refreshResults()
{
    if (m_lstResult->rowCount() + 1 == m_results.rowCount()) {
        m_lstResult->insertRow(0);
        refreshResultRow(0);
        return;
    }
    m_lstResult->setRowCount(m_results.rowCount());
    for (int r = 0; r < m_results.rowCount(); ++r)
        refreshResultRow(r);
    // The list keeps its cells in one array, which a row inserted at the top moves whole, once, into an
    // array with room at its top for the rows after it: tens of milliseconds for a grade's list. A row
    // inserted and taken away again makes that move now, as the list is drawn anyway, rather than when
    // the first sheet of a run is graded.
    m_lstResult->insertRow(0);
    m_lstResult->removeRow(0);
}

void CGradingDlgBase::redrawResults()
{
    m_lstResult->setRowCount(0);
    refreshResults();
}

bool CGradingDlgBase::saveResults(bool announce)
{
    const CalendarDate today = CalendarDate::Today();
    GradingSavePlan plan = PlanGradingSave(m_results, theApp(), today);
    if (const std::optional<std::string> question = plan.question(); question && !qmk::ConfirmOkCancel(this, Q(*question)))
        return false;
    if (const std::optional<std::string> overfull = plan.overfull(m_results)) {
        qmk::MessageBox(this, Q(*overfull));
        return false;
    }
    const std::string keptUnseen = plan.rows.note();
    plan.giveAddedColumns(m_results);
    if (!plan.rows.kept.empty())
        listBelow(std::move(plan.rows.kept));
    const SaveOutcome outcome = SaveGradingResults(m_results, theApp(), today, plan.targets);
    if (outcome.saved) {
        m_results.markSaved();
        m_bSaved = true;
    }
    if (outcome.saved && announce)
        qmk::MessageBox(this, Q(outcome.announcement(m_results.runRowCount()) + keptUnseen));
    else if (outcome.failure)
        qmk::MessageBox(this, Q(outcome.failure->Text()));
    return outcome.saved;
}

bool CGradingDlgBase::offerToSaveOnClose()
{
    if (m_results.rowCount() == 0 || m_bSaved)
        return true;
    const qmk::MsgResult answer = qmk::AskOkCancelOrStepBack(
        this, QStringLiteral("是否保存阅卷结果以便高级成绩分析？保存请点击“确定”。不保存请点击“取消”。"));
    if (answer == qmk::MsgResult::Ok)
        return saveResults(false);
    return answer != qmk::MsgResult::Dismissed;
}

// ---- the score report ---------------------------------------------------------------------------

namespace {

const QString kReportSaved = QStringLiteral("报表已另存至：");
constexpr qmk::ScoreReportSource kReportSource = qmk::ScoreReportSource::GradingWindow;

} // namespace

void CGradingDlgBase::ChooseExportTarget()
{
    if (!refuseExport())
        OnExportMessage(scoreReportMessages().messageFor(qmk::ChooseExportTarget()));
}

void CGradingDlgBase::OnExportMessage(int message)
{
    const std::optional<qmk::ExportTarget> target = scoreReportMessages().targetOf(message);
    if (target == qmk::ExportTarget::Csv)
        ExportScoreReportCsv();
    else if (target)
        ExportScoreReportXls(*target);
}

// The rows as they stand once the file is chosen.
qmk::ScoreReportInput CGradingDlgBase::scoreReportInput() const
{
    return qmk::ScoreReportInputOf(m_results, theApp(), CalendarDate::Today());
}

void CGradingDlgBase::ExportScoreReportXls(qmk::ExportTarget program)
{
    qmk::SaveReportAs(this, qmk::kWorkbookReport, scoreReportName(), kReportSaved, [&](const auto& path) {
        return qmk::WriteReportFile(qmk::BuildScoreSheet(scoreReportInput(), kReportSource, program), path);
    });
}

void CGradingDlgBase::ExportScoreReportCsv()
{
    qmk::MessageBox(this, QStringLiteral("Excel创建失败，自动启用csv格式成绩报表"));
    qmk::SaveReportAs(this, qmk::kCsvReport, scoreReportName(), kReportSaved, [&](const auto& path) {
        return qmk::WriteReportFile(qmk::BuildScoreCsv(scoreReportInput(), kReportSource), path);
    });
}
