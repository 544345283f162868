// The three result files of a save, staged together so that they always come from the same save.
#include "GradingResultsSave.h"

#include "AnswerKeyFile.h"
#include "DatedScoreFile.h"
#include "FreeFileName.h"
#include "GradeFolder.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultFileLimits.h"
#include "ResultTable.h"
#include "StagedFiles.h"
#include "TextFile.h"

#include <system_error>

namespace {

// Where the files would go when the grade or subject makes no usable path: reported as it stands.
std::filesystem::path NamedGradeFolder(const CQMKApp& key)
{
    // The grade text is used unchecked. Such a path only names files in messages, because
    // SaveGradingResults stops before writing when the grade has no usable folder.
    return std::filesystem::path("data") / key.m_strGrade;
}

// The file the exam's scores of the day go to: its own of earlier saves that day, or a name no other
// exam's file has.
std::filesystem::path DatedScoreTarget(const std::filesystem::path& folder, const CQMKApp& key,
                                       const CalendarDate& date, bool keyIsThisExams)
{
    const std::string base = DatedScoreBaseName(key, date);
    // A base name that is no single file name (for example a subject holding '/') skips the
    // numbered search. The save refuses it later, so this path only appears in the failure text.
    if (!IsPlainFileName(base))
        return DatedScoreFilePath(folder, key, date);
    // LastExamKeys.csv holding this exam's key means earlier saves today went to the last taken
    // numbered name, so that name is reused. When none is taken yet, DatedScoreFilePath gives the
    // target.
    if (keyIsThisExams)
        return qmk::LastTakenFileName(folder, base, ".csv").value_or(DatedScoreFilePath(folder, key, date));
    // The key belongs to another exam, so the first free name is used. Another exam's file of the
    // same day keeps its rows.
    return qmk::FirstFreeFileName(folder, base, ".csv");
}

// A second name for the file as it stands: a link where the file system has them (the replaced file's
// bytes stay under it, whatever their size), a copy elsewhere. Neither writes over an existing file.
bool KeepUnderName(const std::filesystem::path& file, const std::filesystem::path& keptAs)
{
    std::error_code failed;
    // Both attempts fail rather than overwrite when keptAs exists. create_hard_link never replaces
    // a file, and copy_file with copy_options::none reports an existing target as an error.
    std::filesystem::create_hard_link(file, keptAs, failed);
    if (!failed)
        return true;
    failed.clear();
    return std::filesystem::copy_file(file, keptAs, std::filesystem::copy_options::none, failed) && !failed;
}

} // namespace

GradingSavePlan PlanGradingSave(const ResultTable& table, const CQMKApp& exam, const CalendarDate& date)
{
    GradingSavePlan plan;
    plan.saved = qmk::ReadSavedExamResults(exam);
    // Saved rows are matched against the table only when the file is this exam's. Otherwise
    // plan.rows stays default-constructed, and no row of another exam is carried over.
    if (plan.saved.kind == qmk::SavedExamResults::Kind::ThisExam)
        plan.rows = qmk::MatchSavedRows(plan.saved.rows, table, exam.m_nCodeNum);
    const std::optional<std::filesystem::path> folder = GradeDataFolder(exam.m_strGrade);
    // With no usable folder only the dated target is filled in, for the failure text.
    // earlierResultsKeptAs stays empty, and the save will refuse this grade.
    if (!folder) {
        plan.targets.datedScoreFile = DatedScoreFilePath(NamedGradeFolder(exam), exam, date);
        return plan;
    }
    plan.targets.datedScoreFile = DatedScoreTarget(*folder, exam, date, plan.saved.keyIsThisExams);
    // result.csv is set aside when the teacher will be asked, when rows were removed, or when
    // saved rows are kept below the list. For example, if result_<date>.csv already exists, the
    // copy goes to result_<date>_2.csv.
    if (plan.saved.asksBeforeReplacing() || plan.rows.removed > 0 || !plan.rows.kept.empty())
        plan.targets.earlierResultsKeptAs = qmk::FirstFreeFileName(*folder, "result_" + date.Text(), ".csv");
    return plan;
}

std::optional<std::string> GradingSavePlan::question() const
{
    if (!saved.asksBeforeReplacing())
        return std::nullopt;
    // A question without a keep path is still produced, with an empty path text.
    return saved.replaceQuestion(targets.earlierResultsKeptAs.value_or(std::filesystem::path()).generic_string());
}

std::optional<std::string> GradingSavePlan::overfull(const ResultTable& table) const
{
    // Kept saved rows are written below the listed ones, so both count. For example, 30 kept plus
    // 25 listed makes 55, which is refused only when it exceeds kMaxResultRows.
    const std::size_t total = rows.kept.size() + static_cast<std::size_t>(table.rowCount());
    if (total <= static_cast<std::size_t>(qmk::kMaxResultRows))
        return std::nullopt;
    return "本次阅卷结果与此前保存的结果共" + std::to_string(total) + "条，超过" + std::to_string(qmk::kMaxResultRows)
        + "条，未保存";
}

void GradingSavePlan::giveAddedColumns(ResultTable& table)
{
    // The titles and cells are moved out of the plan, so after this call `saved.addedTitles` and
    // `rows.addedCells` no longer hold them.
    table.setAddedTitles(std::move(saved.addedTitles));
    for (auto& [row, cells] : rows.addedCells)
        table.setAddedCells(row, std::move(cells));
}

SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date,
                               const SaveTargets& targets)
{
    SaveOutcome outcome;
    outcome.datedScoreFile = targets.datedScoreFile;
    const auto folder = GradeDataFolder(key.m_strGrade);
    // This repeats the planner's checks, so a grade or base name that makes no file stops the save
    // before result.csv is kept or anything is staged.
    if (!folder || !IsPlainFileName(DatedScoreBaseName(key, date))) {
        outcome.failure = FileFailure{outcome.datedScoreFile};
        return outcome;
    }
    // Keeping result.csv comes before staging. A failure here returns with every file as it was,
    // and reports the path of the copy.
    if (targets.earlierResultsKeptAs) {
        if (!KeepUnderName(ResultFilePath(*folder), *targets.earlierResultsKeptAs)) {
            outcome.failure = FileFailure{*targets.earlierResultsKeptAs};
            return outcome;
        }
        outcome.earlierResultsKeptAs = targets.earlierResultsKeptAs;
    }
    StagedFiles files;
    // Each file is staged only if the ones before it were staged. commit is attempted only when
    // all three were.
    const bool staged =
        files.stage(outcome.datedScoreFile, qmk::JoinGbkLines(DatedScoreFileLines(table, key, date)))
        && files.stage(ResultFilePath(*folder), qmk::JoinGbkLines(ResultFileLines(table, key)))
        && files.stage(AnswerKeyFilePath(*folder), qmk::JoinGbkLines(AnswerKeyFileLines(key, date)));
    outcome.saved = staged && files.commit();
    outcome.failure = files.failure();
    outcome.rowsWritten = table.rowCount();
    return outcome;
}

SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date)
{
    const auto folder = GradeDataFolder(key.m_strGrade);
    // This is the plain dated name with no copy of result.csv kept. For an unusable grade the
    // named folder only feeds the failure text.
    return SaveGradingResults(table, key, date,
                              {DatedScoreFilePath(folder.value_or(NamedGradeFolder(key)), key, date), std::nullopt});
}

std::string SaveOutcome::announcement(int runRows) const
{
    // The earlier count is derived: for example, 55 rows written with 25 from this run reports 30
    // kept from before.
    std::string text = "成绩已保存至：" + datedScoreFile.generic_string() + "\n共保存" + std::to_string(rowsWritten)
        + "条阅卷记录：本次阅卷" + std::to_string(runRows) + "条，保留此前的"
        + std::to_string(rowsWritten - runRows) + "条。";
    if (earlierResultsKeptAs)
        text += "\n保存前的result.csv已另存为：" + earlierResultsKeptAs->generic_string();
    return text;
}
