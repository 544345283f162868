// Saving a grading window's results as the grade's result, answer-key and dated score files.
#pragma once

#include "CalendarDate.h"
#include "FileFailure.h"
#include "SavedExamResults.h"
#include "SavedRowMatch.h"

#include <filesystem>
#include <optional>
#include <string>

class CQMKApp;
class ResultTable;

// Where one save writes: the day's dated score file of the exam, and where the grade's result.csv is kept
// first when the save drops rows of it: another exam's, or rows the teacher removed.
struct SaveTargets {
    std::filesystem::path datedScoreFile;                      // relative path, for "成绩已保存至："
    std::optional<std::filesystem::path> earlierResultsKeptAs;  // never an existing file
};

struct SaveOutcome {
    bool saved = false;                       // all three files hold this save
    std::filesystem::path datedScoreFile;     // relative path, for "成绩已保存至："
    std::optional<std::filesystem::path> earlierResultsKeptAs;  // result.csv as it was before the save
    std::optional<FileFailure> failure;       // the file that stopped the save
    int rowsWritten = 0;                      // the rows result.csv holds now

    // "成绩已保存至：<dated score file>" and what result.csv holds: the rows of this run
    // (ResultTable::runRowCount), and the rest, saved before by earlier batches, sittings and
    // corrections; where the earlier file was kept.
    std::string announcement(int runRows) const;
};

// A save of a grading window, planned from the grade's files read again as it starts: which saved rows of
// the exam it keeps, where it writes, and what the teacher is asked before anything is written.
struct GradingSavePlan {
    qmk::SavedExamResults saved;
    qmk::SavedRowMatch rows;  // of this exam's saved rows
    SaveTargets targets;

    // Rows of another exam, or a file that could not be read, are replaced only when the teacher says so.
    std::optional<std::string> question() const;
    // Why nothing is saved when the rows listed and the saved rows kept below them are more than a grade
    // has students; nothing when they fit.
    std::optional<std::string> overfull(const ResultTable& table) const;
    // Gives the listed rows the columns a teacher added, from the saved rows they stand for.
    void giveAddedColumns(ResultTable& table);
};

// The dated score file of the day is the exam's own when LastExamKeys.csv holds its key (the last of
// "<date>_<grade>_<subject>.csv", "..._2.csv", ...); another exam's is never written over (the first free
// name). result.csv is kept under the first free "result_<date>.csv", "result_<date>_2.csv", ... when the
// save replaces another exam's rows or a file it could not read, drops rows the teacher removed, or
// keeps rows the list did not show.
GradingSavePlan PlanGradingSave(const ResultTable& table, const CQMKApp& exam, const CalendarDate& date);

// Writes data/<grade>/ the dated score file, result.csv and LastExamKeys.csv from one snapshot of the
// rows and the key, after keeping result.csv where the targets say. Either all three files are replaced
// or none is: the old files stay whole when any of them cannot be written, and when result.csv could not
// be kept. The window says "saved" and remembers it only when `saved` is true.
SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date,
                               const SaveTargets& targets);
// The same to the day's dated score file under its plain name, keeping nothing: a save with nothing saved
// before it.
SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date);
