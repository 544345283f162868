// The grade's essay results, data/<grade>/result_zgt.csv: every student with the essay scores.
#pragma once

#include "SubjectiveScoringModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CalendarDate;

namespace qmk {

// "data/<grade>/result_zgt.csv", or nothing when the grade makes no folder name.
std::optional<std::filesystem::path> SubjectiveResultFilePath(std::string_view grade);

// Title "考号,姓名,班级,客观题得分,主观题得分," and each question's title, then per student in list order
// exam number, name, class, objective total, essay total and the scores as typed. Every field, the
// last included, is followed by a comma, so every line has 5 + N fields for N questions.
std::vector<std::string> SubjectiveResultLines(const SubjectiveScoringModel& model);

struct ResultSave {
    std::filesystem::path path; // relative, as the teacher is told
    std::string failure;        // empty once written
    // Where the earlier file went when it was saved for other questions, or could not be read.
    std::optional<std::filesystem::path> earlierKeptAs;
};
// Replaces the grade's file whole with the model's students and scores, and the scored students of the
// earlier file that the list does not hold, so every session's scores stay. An earlier file with scores
// for other questions, or one that cannot be read, is first kept beside it as
// "result_zgt_<date>.csv" ("_2", "_3"... when that is taken). Once written, the model's scores count
// as saved.
ResultSave WriteSubjectiveResultFile(std::string_view grade, SubjectiveScoringModel& model, const CalendarDate& date);

// The scores the grade's file holds, given to the model's students not scored yet when the file was saved
// for the questions set up now (SubjectiveScoringModel::TakeSavedScores); how many students took theirs.
int TakeSavedEssayScores(std::string_view grade, SubjectiveScoringModel& model);

} // namespace qmk
