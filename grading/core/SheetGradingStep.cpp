// One sheet through reading, number checks, scoring, files, display, speech and backup.
#include "SheetGradingStep.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CardCatalog.h"
#include "DeliveredFiles.h"
#include "GridReaders.h"
#include "MarkFile.h"
#include "CNumbers.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SheetGradingHost.h"
#include "SheetPicture.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <opencv2/imgproc.hpp>

namespace {

const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kGreen(0, 255, 0);
const cv::Point kCodeTextOrigin(20, 20);
constexpr double kCodeTextScale = 0.5;
constexpr const char* kIgnoredCode = "XXXX";

// Holds the re-entrancy flag for the whole step, whichever way it ends.
class StepRunning {
public:
    explicit StepRunning(bool& flag) : m_flag(flag) { m_flag = true; }
    ~StepRunning() { m_flag = false; }
    StepRunning(const StepRunning&) = delete;
    StepRunning& operator=(const StepRunning&) = delete;

private:
    bool& m_flag;
};

// The cell left of option A (options running right) or above it (options running down) holds the
// question's number; a blank question gets it outlined so the teacher sees which one was left out.
void OutlineLabelCell(cv::Mat& picture, const QuestionCells& cells, const SheetGrid& grid)
{
    const double w = grid.cellWidth;
    const double h = grid.cellHeight;
    const double x = cells.column;
    const double y = cells.row;
    const bool runsRight = cells.direction != 0;
    const cv::Point topLeft = runsRight ? cv::Point(static_cast<int>((x - 2) * w), static_cast<int>((y - 1) * h))
                                        : cv::Point(static_cast<int>((x - 1) * w), static_cast<int>((y - 2) * h));
    const cv::Point bottomRight = runsRight ? cv::Point(static_cast<int>((x - 1) * w), static_cast<int>(y * h))
                                            : cv::Point(static_cast<int>(x * w), static_cast<int>((y - 1) * h));
    cv::rectangle(picture, topLeft, bottomRight, kGreen, 1, cv::LINE_8);
}

// The image-folder window always shows its work (blank labels outlined, the analysis window); the
// camera only with 显示矫正图片.
bool ShowsWork(const VariantTraits& traits, const SheetGradingOptions& options)
{
    return !traits.camera || options.showCorrected;
}

} // namespace

SheetGradingStep::SheetGradingStep(CQMKApp& app, ResultTable& results, SheetGradingHost& host)
    : m_app(app), m_results(results), m_host(host)
{
}

GradeOutcome SheetGradingStep::GradeSheet(const cv::Mat& sheet, const SheetGradingOptions& options)
{
    // A sheet that arrives while a conflict question of the running step is open is dropped.
    if (m_bInGradeSheet)
        return GradeOutcome::Busy;
    const VariantTraits& traits = TraitsOf(options.variant);
    const std::unique_ptr<Card> card = CreateCard(m_app.m_strLayoutClass);
    if (!card) {
        if (traits.camera) {
            m_host.killTimer(CaptureTimer::AutoCapture);
            m_host.killTimer(CaptureTimer::TimedCapture);
        }
        m_host.showMessage("请先录入标准答案");
        return GradeOutcome::NoAnswerKey;
    }
    if (!options.grading)
        return GradeOutcome::NotGrading;
    m_strCode.clear();
    if (sheet.empty() || sheet.type() != CV_8UC1)
        return GradeOutcome::NoSheet;
    const StepRunning running(m_bInGradeSheet);

    // The marked picture shows the sheet as photographed, or the binary sheet when asked for.
    cv::Mat marked;
    const bool binaryPicture = traits.camera && options.binaryShow;
    if (!binaryPicture)
        cv::cvtColor(sheet, marked, cv::COLOR_GRAY2BGR);
    const cv::Mat thresholded = ThresholdSheetForReading(sheet, *card, traits.thresholdBlock, options.thresholdOffset);
    if (binaryPicture)
        cv::cvtColor(thresholded, marked, cv::COLOR_GRAY2BGR);

    const SheetGrid grid = MakeSheetGrid(thresholded, options.sensitivity, *card);
    m_strCode = ReadExamNumber(grid, ExamNumberAreaOf(*card), m_app.m_nCodeNum, &marked);
    const bool ignoreCode = traits.honoursIgnoreCode && options.ignoreCode;
    if (ignoreCode)
        m_strCode = kIgnoredCode;
    cv::putText(marked, m_strCode, kCodeTextOrigin, cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC, kCodeTextScale,
                kRed, 1, cv::LINE_8);

    if (traits.dropsRepeatOfNewest && m_results.cell(0, ResultTable::kExamNumber) == m_strCode) {
        if (traits.logsRepeatDrop)
            m_host.log("◆考号：" + m_strCode + "；与上一张答题卡相同，跳过\r\n");
        return GradeOutcome::SameAsNewest;
    }
    m_host.log("◆考号：" + m_strCode + "；");
    std::vector<int> overwrittenRows;
    if (!ignoreCode && checkExamNumber(options, traits, marked, overwrittenRows) == Checks::Ignored) {
        m_host.log("本卡忽略\r\n");
        return GradeOutcome::Ignored;
    }
    removeOverwrittenRows(std::move(overwrittenRows));
    if (traits.pacingTimer)
        m_host.setTimer(*traits.pacingTimer);

    std::string name;
    std::string className;
    if (!ignoreCode)
        findStudent(m_strCode, options.studentCount, name, className);
    const int row = m_results.insertTopRow();
    m_results.setCell(row, ResultTable::kSequence, std::to_string(m_results.rowCount()));
    m_results.setCell(row, ResultTable::kExamNumber, m_strCode);
    m_results.setCell(row, ResultTable::kName, name);
    m_results.setCell(row, ResultTable::kClass, className);

    const float total = readAndScoreQuestions(*card, grid, options, traits, marked, row);
    if (!traits.camera || options.savePicture)
        saveFiles(marked);
    if (ShowsWork(traits, options))
        m_host.showAnalysis(marked, traits.analysisView, row);
    else
        m_host.closeAnalysis();
    if (traits.camera)
        m_host.takeReferenceSize(marked.size());
    m_host.playSound(std::string(qmk::delivered::kSuccessSound));

    const std::string scoreText = qmk::FormatFixed(total, 1);
    m_results.setCell(row, ResultTable::kScore, scoreText);
    m_host.resultsChanged();
    if (options.speak)
        m_host.speak(name + scoreText + "分");
    m_host.log("得分：" + scoreText + "\r\n");
    m_host.showCount(m_results.rowCount());
    // The interval is at least 1 by the application's setter; a smaller one backs up every sheet.
    if (m_results.rowCount() % std::max(1, m_app.m_nAutoBackupNum) == 0)
        m_host.writeBackup();
    if (traits.savesSubjectiveArea && options.cutSubjectiveArea)
        m_host.saveSubjectiveArea(m_strCode);
    if (traits.afterRow != AfterRow::KeepGrading)
        m_host.stopGrading(traits.afterRow == AfterRow::StopGradingAndResetStartButton);
    return GradeOutcome::RowAdded;
}

// Every answer that changes the list or the number starts both checks again from the first row, so
// no two rows share a number and no student's picture and mark file are overwritten by another's.
// A row the teacher chose to overwrite stays in the list until the sheet's own row replaces it: a
// sheet dropped or given another number afterwards must not take an earlier result with it.
SheetGradingStep::Checks SheetGradingStep::checkExamNumber(const SheetGradingOptions& options,
                                                           const VariantTraits& traits, const cv::Mat& markedPicture,
                                                           std::vector<int>& overwrittenRows)
{
    for (;;) {
        const int row = findRow(m_strCode, overwrittenRows);
        if (row >= 0) {
            const DuplicateCode conflict{m_strCode, m_results.cell(row, ResultTable::kSequence), row};
            const ConflictAnswer answer =
                ask(traits, [&] { return m_host.askDuplicateCode(conflict, markedPicture); });
            if (answer.choice == ConflictAnswer::Ignore)
                return Checks::Ignored;
            if (answer.choice == ConflictAnswer::Overwrite)
                overwrittenRows.push_back(row);
            else
                m_strCode = answer.correctedCode;
            continue;
        }
        std::string name;
        std::string className;
        if (findStudent(m_strCode, options.studentCount, name, className))
            return Checks::Passed;
        const ConflictAnswer answer = ask(traits, [&] { return m_host.askUnknownCode(m_strCode, markedPicture); });
        if (answer.choice != ConflictAnswer::Correct)
            return Checks::Ignored;
        m_strCode = answer.correctedCode;
    }
}

int SheetGradingStep::findRow(const std::string& code, const std::vector<int>& skippedRows) const
{
    for (int row = 0; row < m_results.rowCount(); ++row) {
        const bool skipped = std::ranges::find(skippedRows, row) != skippedRows.end();
        if (!skipped && m_results.cell(row, ResultTable::kExamNumber) == code)
            return row;
    }
    return -1;
}

// Only rows that still carry the sheet's final number give way to it; the others keep their results.
void SheetGradingStep::removeOverwrittenRows(std::vector<int> rows)
{
    std::erase_if(rows, [&](int row) { return m_results.cell(row, ResultTable::kExamNumber) != m_strCode; });
    if (rows.empty())
        return;
    std::ranges::sort(rows, std::greater<>());
    for (const int row : rows)
        m_results.removeRow(row);
    m_results.renumber();
    m_host.resultsChanged();
}

// The first roster slot with the number decides; the number counts as known only with both a name
// and a class.
bool SheetGradingStep::findStudent(const std::string& code, int studentCount, std::string& name,
                                   std::string& className) const
{
    const int count = std::clamp(studentCount, 0, CQMKApp::kMaxStudents);
    for (int slot = 1; slot <= count; ++slot) {
        const StudentEntry& student = m_app.m_aStudent[slot];
        if (student.strCode != code)
            continue;
        name = student.strName;
        className = student.strClass;
        break;
    }
    return !name.empty() && !className.empty();
}

// A conflict question beeps, and the camera's pacing timer stops while it is open.
template <typename Question>
ConflictAnswer SheetGradingStep::ask(const VariantTraits& traits, Question question)
{
    m_host.beep();
    if (traits.pacingTimer)
        m_host.killTimer(*traits.pacingTimer);
    ConflictAnswer answer = question();
    if (traits.pacingTimer)
        m_host.setTimer(*traits.pacingTimer);
    return answer;
}

float SheetGradingStep::readAndScoreQuestions(const Card& card, const SheetGrid& grid,
                                              const SheetGradingOptions& options, const VariantTraits& traits,
                                              cv::Mat& markedPicture, int row)
{
    // The table describes this sheet only: cells of an earlier, longer key must not reach its mark file.
    m_app.m_aMarkPoint.fill(MarkPoint{});
    const bool outlineBlanks = ShowsWork(traits, options);
    float total = 0.0f;
    for (int slot = 1; slot <= KeySlotCount(m_app); ++slot) {
        const int question = m_app.m_nItemNo[slot];
        const QuestionCells cells = QuestionCellsOf(card, question);
        const auto letters =
            ReadQuestionAnswer(grid, question, cells, options.fillRatio, &markedPicture, m_app.m_aMarkPoint);
        if (!letters) {
            m_host.log("第" + std::to_string(question) + "题不在答题卡上；");
            continue;
        }
        if (*letters == kNothingFilled && outlineBlanks)
            OutlineLabelCell(markedPicture, cells, grid);
        const ScoredAnswer scored = ScoreAnswer(*letters, KeyQuestionOf(m_app, slot));
        total += scored.points;
        m_results.setCell(row, ResultTable::kFirstQuestion - 1 + slot, scored.cell);
    }
    return total;
}

void SheetGradingStep::saveFiles(const cv::Mat& markedPicture)
{
    if (!qmk::SaveSheetPicture(markedPicture, m_app.m_strGrade, m_strCode))
        m_host.log("\r\n保存图片失败\r\n");
    if (!qmk::WriteMarkFile(m_app.m_aMarkPoint, m_app.m_strGrade, m_strCode))
        m_host.log("保存qmk文件失败\r\n");
}
