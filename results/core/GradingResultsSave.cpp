// The three result files of a save, staged together so that they always come from the same save.
#include "GradingResultsSave.h"

#include "AnswerKeyFile.h"
#include "DatedScoreFile.h"
#include "GradeFolder.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultTable.h"
#include "StagedFiles.h"
#include "TextFile.h"

namespace {

// Where the files would go when the grade or subject makes no usable path: reported as it stands.
std::filesystem::path NamedGradeFolder(const CQMKApp& key)
{
    return std::filesystem::path("data") / key.m_strGrade;
}

} // namespace

SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date)
{
    SaveOutcome outcome;
    const auto folder = GradeDataFolder(key.m_strGrade);
    outcome.datedScoreFile = DatedScoreFilePath(folder.value_or(NamedGradeFolder(key)), key, date);
    if (!folder || !IsPlainFileName(DatedScoreBaseName(key, date))) {
        outcome.failure = FileFailure{outcome.datedScoreFile};
        return outcome;
    }
    StagedFiles files;
    const bool staged =
        files.stage(outcome.datedScoreFile, qmk::JoinGbkLines(DatedScoreFileLines(table, key, date)))
        && files.stage(ResultFilePath(*folder), qmk::JoinGbkLines(ResultFileLines(table, key)))
        && files.stage(AnswerKeyFilePath(*folder), qmk::JoinGbkLines(AnswerKeyFileLines(key, date)));
    outcome.saved = staged && files.commit();
    outcome.failure = files.failure();
    outcome.rowsWritten = table.rowCount();
    return outcome;
}

std::string SaveOutcome::announcement(int rowsGradedHere) const
{
    return "成绩已保存至：" + datedScoreFile.generic_string() + "\n共保存" + std::to_string(rowsWritten)
        + "条阅卷记录：本次阅卷" + std::to_string(rowsGradedHere) + "条，保留此前的"
        + std::to_string(rowsWritten - rowsGradedHere) + "条。";
}
