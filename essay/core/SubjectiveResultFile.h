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
//
// With the earlier file (none when it holds work for other questions), the teacher's columns follow the
// questions, each line with what its saved line held there, and after the listed students come the
// earlier file's lines no listed student is for certain (MatchSavedStudents) that hold any work, as they
// were. A field holding a comma, a quote or a line end is quoted, its quotes doubled.
std::vector<std::string> SubjectiveResultLines(const SubjectiveScoringModel& model, const SavedEssayResults* earlier);

// Why the earlier file was kept under another name before it was replaced.
enum class EarlierFileKept {
    OtherQuestions,  // it holds scores or a teacher's entries for questions other than those set up
    NotReadWhole,    // it could not be read, or its last line was cut short
};

struct ResultSave {
    std::filesystem::path path; // relative, as the teacher is told
    std::string failure;        // empty once written
    // Where the earlier file went, and why, when it was kept before the save.
    std::optional<std::filesystem::path> earlierKeptAs;
    EarlierFileKept keptBecause = EarlierFileKept::OtherQuestions;
};
// Replaces the grade's file whole with SubjectiveResultLines, so every session's scores and the
// teacher's columns stay. An earlier file with work for other questions, one that cannot be read, or
// one whose last line was cut short is first kept beside it as "result_zgt_<date>.csv" ("_2", "_3"...
// when that is taken). Once written, the model's scores count as saved.
ResultSave WriteSubjectiveResultFile(std::string_view grade, SubjectiveScoringModel& model, const CalendarDate& date);

// The scores the grade's file holds, given to the model's students not scored yet when the file was saved
// for the questions set up now (SubjectiveScoringModel::TakeSavedScores).
SavedScoresTaken TakeSavedEssayScores(std::string_view grade, SubjectiveScoringModel& model);

// What the teacher is told of scores that did not go back: nothing when every scored line of the file
// went to its student or belongs to none listed.
std::string SavedScoresNotTakenText(const SavedScoresTaken& taken);

} // namespace qmk
