// Saving a grading window's results as the grade's result, answer-key and dated score files.
#pragma once

#include "CalendarDate.h"
#include "FileFailure.h"

#include <filesystem>
#include <optional>
#include <string>

class CQMKApp;
class ResultTable;

struct SaveOutcome {
    bool saved = false;                       // all three files hold this save
    std::filesystem::path datedScoreFile;     // relative path, for "成绩已保存至："
    std::optional<FileFailure> failure;       // the file that stopped the save
    int rowsWritten = 0;                      // the rows result.csv holds now

    // "成绩已保存至：<dated score file>" and what result.csv holds: the rows graded in the window, and
    // the rest, kept from earlier batches, sittings and corrections.
    std::string announcement(int rowsGradedHere) const;
};

// Writes data/<grade>/ the dated score file, result.csv and LastExamKeys.csv from one snapshot of the
// rows and the key. Either all three files are replaced or none is: the old files stay whole when any
// of them cannot be written. The window says "saved" and remembers it only when `saved` is true.
SaveOutcome SaveGradingResults(const ResultTable& table, const CQMKApp& key, const CalendarDate& date);
