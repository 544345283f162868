// The rows of the essay window's two lists: one essay question, one student of the grade.
#pragma once

#include <string>
#include <vector>

namespace qmk {

// A row of the question list: the texts as entered or imported; the score is the one given on the
// sheet being scored, empty until it is confirmed.
struct SubjectiveQuestion {
    std::string number;
    std::string alias;
    std::string fullMark;
    std::string score;

    bool operator==(const SubjectiveQuestion&) const = default;
};

// The question's column title in the student list and the result file: "<number>|<alias>", or the
// number alone when there is no alias.
std::string QuestionTitle(const SubjectiveQuestion& question);

// A row of the student list: the four fields of result.csv, the essay total ("%.1f", empty until the
// student's sheet is completed) and the score typed for each question, in question order.
struct EssayStudent {
    std::string examNumber;
    std::string name;
    std::string className;
    std::string objectiveTotal;
    std::string essayTotal;
    std::vector<std::string> scores;

    // An essay total or a score of a question has been given.
    bool hasScores() const;

    bool operator==(const EssayStudent&) const = default;
};

} // namespace qmk
