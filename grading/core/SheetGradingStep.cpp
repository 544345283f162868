// One sheet through reading, number checks, scoring, files, display, speech and backup.
#include "SheetGradingStep.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CardCatalog.h"
#include "DeliveredFiles.h"
#include "MarkFile.h"
#include "CNumbers.h"
#include "QMKApp.h"
#include "ResultFileLimits.h"
#include "ResultTable.h"
#include "SheetGradingHost.h"
#include "SheetFileWriter.h"
#include "SheetPicture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace {

constexpr std::string_view kPictureNotSaved = "\r\n保存图片失败\r\n";
constexpr std::string_view kMarkFileNotSaved = "保存qmk文件失败\r\n";

std::string ListFullText()
{
    return "阅卷记录已达" + std::to_string(qmk::kMaxResultRows) + "条，不能再增加，本张答题卡未记录";
}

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

std::optional<GradeOutcome> SheetGradingStep::refusal(const SheetGradingOptions& options)
{
    // A sheet that arrives while a conflict question of the running step is open is dropped.
    if (m_bInGradeSheet)
        return GradeOutcome::Busy;
    if (!CreateCard(m_app.m_strLayoutClass))
        return stopCapturing(options, "请先录入标准答案", GradeOutcome::NoAnswerKey);
    if (!options.grading)
        return GradeOutcome::NotGrading;
    m_strCode.clear();
    return std::nullopt;
}

GradeOutcome SheetGradingStep::stopCapturing(const SheetGradingOptions& options, const std::string& message,
                                             GradeOutcome outcome)
{
    if (TraitsOf(options.variant).camera) {
        m_host.killTimer(CaptureTimer::AutoCapture);
        m_host.killTimer(CaptureTimer::TimedCapture);
    }
    m_host.showMessage(message);
    return outcome;
}

SheetReadingSetup SheetGradingStep::ReadingSetup(const SheetGradingOptions& options) const
{
    const VariantTraits& traits = TraitsOf(options.variant);
    SheetReadingSetup setup;
    setup.thresholdBlock = traits.thresholdBlock;
    setup.thresholdOffset = options.thresholdOffset;
    setup.darkThreshold = options.sensitivity;
    setup.fillRatio = options.fillRatio;
    setup.codeDigits = m_app.m_nCodeNum;
    setup.binaryPicture = traits.camera && options.binaryShow;
    setup.ignoreCode = traits.honoursIgnoreCode && options.ignoreCode;
    setup.outlineBlanks = ShowsWork(traits, options);
    for (int slot = 1; slot <= KeySlotCount(m_app); ++slot)
        setup.questions.push_back(m_app.m_nItemNo[slot]);
    return setup;
}

GradeOutcome SheetGradingStep::GradeSheet(const cv::Mat& sheet, const SheetGradingOptions& options)
{
    if (const std::optional<GradeOutcome> refused = refusal(options))
        return *refused;
    if (sheet.empty() || sheet.type() != CV_8UC1)
        return GradeOutcome::NoSheet;
    return grade(ReadSheet(sheet, *CreateCard(m_app.m_strLayoutClass), ReadingSetup(options)), options);
}

GradeOutcome SheetGradingStep::GradeReading(const SheetReading& reading, const SheetGradingOptions& options)
{
    if (const std::optional<GradeOutcome> refused = refusal(options))
        return *refused;
    return grade(reading, options);
}

GradeOutcome SheetGradingStep::grade(const SheetReading& reading, const SheetGradingOptions& options)
{
    const StepRunning running(m_bInGradeSheet);
    const VariantTraits& traits = TraitsOf(options.variant);
    m_strCode = reading.code;
    const bool ignoreCode = traits.honoursIgnoreCode && options.ignoreCode;

    if (traits.dropsRepeatOfNewest && repeatsLastSheet()) {
        if (traits.logsRepeatDrop)
            m_host.log("◆考号：" + m_strCode + "；与上一张答题卡相同，跳过\r\n");
        return GradeOutcome::SameAsNewest;
    }
    m_host.log("◆考号：" + m_strCode + "；");
    std::vector<int> overwrittenRows;
    if (!ignoreCode && checkExamNumber(options, traits, reading.numberPicture, overwrittenRows) == Checks::Ignored) {
        m_host.log("本卡忽略\r\n");
        return GradeOutcome::Ignored;
    }
    // No file the program writes holds more rows than a grade has students, and none it reads may; a
    // sheet that replaces a row of a full list is taken.
    std::vector<int> replacedRows = rowsReplacedBy(std::move(overwrittenRows));
    if (m_results.rowCount() - static_cast<int>(replacedRows.size()) >= qmk::kMaxResultRows) {
        m_host.log("本卡未记录\r\n");
        return stopCapturing(options, ListFullText(), GradeOutcome::ListFull);
    }
    std::vector<SavedResultRow> replacedLines = removeRows(std::move(replacedRows));
    if (traits.pacingTimer)
        m_host.setTimer(*traits.pacingTimer);

    std::string name;
    std::string className;
    if (!ignoreCode)
        findStudent(m_strCode, options.studentCount, name, className);
    const int row = m_results.insertTopRow(std::move(replacedLines));
    m_lastGradedRowId = m_results.rowId(row);
    m_results.setCell(row, ResultTable::kSequence, std::to_string(m_results.rowCount()));
    m_results.setCell(row, ResultTable::kExamNumber, m_strCode);
    m_results.setCell(row, ResultTable::kName, name);
    m_results.setCell(row, ResultTable::kClass, className);

    const float total = scoreQuestions(reading, row);
    if (!traits.camera || options.savePicture)
        saveFiles(reading.markedPicture);
    if (ShowsWork(traits, options))
        m_host.showAnalysis(reading.markedPicture, traits.analysisView, row);
    else
        m_host.closeAnalysis();
    if (traits.camera)
        m_host.takeReferenceSize(reading.markedPicture.size());
    m_host.playSound(std::string(qmk::delivered::kSuccessSound));

    const std::string scoreText = qmk::FormatFixed(total, 1);
    m_results.setCell(row, ResultTable::kScore, scoreText);
    m_host.resultsChanged();
    if (options.speak)
        m_host.speak(name + scoreText + "分");
    m_host.log("得分：" + scoreText + "\r\n");
    m_host.showCount(m_results.runRowCount());
    // The interval is at least 1 by the application's setter; a smaller one backs up every sheet.
    if (m_results.rowCount() % std::max(1, m_app.m_nAutoBackupNum) == 0)
        m_host.writeBackup();
    if (traits.savesSubjectiveArea && options.cutSubjectiveArea)
        m_host.saveSubjectiveArea(m_strCode);
    if (traits.afterRow != AfterRow::KeepGrading)
        m_host.stopGrading(traits.afterRow == AfterRow::StopGradingAndResetStartButton);
    return GradeOutcome::RowAdded;
}

// The sheet graded last in this window, wherever sorts have moved its row: a held or scanned sheet seen
// again. A row listed from saved results or a backup is no sheet just seen, and its student may be graded
// again (the duplicate question then asks).
bool SheetGradingStep::repeatsLastSheet() const
{
    const std::optional<int> row = m_lastGradedRowId ? m_results.rowWithId(*m_lastGradedRowId) : std::nullopt;
    return row && m_results.cell(*row, ResultTable::kExamNumber) == m_strCode;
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

// Only rows that still carry the sheet's final number give way to it; the others keep their results. The
// rows come last first, so that removing one leaves the places of the others.
std::vector<int> SheetGradingStep::rowsReplacedBy(std::vector<int> overwrittenRows) const
{
    std::erase_if(overwrittenRows,
                  [&](int row) { return m_results.cell(row, ResultTable::kExamNumber) != m_strCode; });
    std::ranges::sort(overwrittenRows, std::greater<>());
    return overwrittenRows;
}

std::vector<SavedResultRow> SheetGradingStep::removeRows(std::vector<int> rowsLastFirst)
{
    std::vector<SavedResultRow> replacedLines;
    if (rowsLastFirst.empty())
        return replacedLines;
    for (const int row : rowsLastFirst) {
        std::vector<SavedResultRow> lines = m_results.removeReplacedRow(row);
        std::move(lines.begin(), lines.end(), std::back_inserter(replacedLines));
    }
    m_results.renumber();
    m_host.rowsRemoved(rowsLastFirst);
    return replacedLines;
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

float SheetGradingStep::scoreQuestions(const SheetReading& reading, int row)
{
    // The table describes this sheet only: cells of an earlier, longer key must not reach its mark file.
    m_app.m_aMarkPoint = reading.marks;
    float total = 0.0f;
    for (int slot = 1; slot <= static_cast<int>(reading.answers.size()); ++slot) {
        const std::optional<std::string>& letters = reading.answers[slot - 1];
        if (!letters) {
            m_host.log("第" + std::to_string(m_app.m_nItemNo[slot]) + "题不在答题卡上；");
            continue;
        }
        const ScoredAnswer scored = ScoreAnswer(*letters, KeyQuestionOf(m_app, slot));
        total += scored.points;
        m_results.setCell(row, ResultTable::kFirstQuestion - 1 + slot, scored.cell);
    }
    return total;
}

void SheetGradingStep::saveFiles(const cv::Mat& markedPicture)
{
    if (!m_writer) {
        if (!qmk::SaveSheetPicture(markedPicture, m_app.m_strGrade, m_strCode))
            m_host.log(std::string(kPictureNotSaved));
        if (!qmk::WriteMarkFile(m_app.m_aMarkPoint, m_app.m_strGrade, m_strCode))
            m_host.log(std::string(kMarkFileNotSaved));
        return;
    }
    // A missing folder is told at once, in its place in the log; the writer reports what fails later.
    if (!m_writer->queueSheetPicture(markedPicture, m_app.m_strGrade, m_strCode))
        m_host.log(std::string(kPictureNotSaved));
    if (!m_writer->queueMarkFile(m_app.m_aMarkPoint, m_app.m_strGrade, m_strCode))
        m_host.log(std::string(kMarkFileNotSaved));
}
