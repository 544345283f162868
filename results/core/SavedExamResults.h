// What the grade's result.csv holds when a grading window opens or saves: rows of this exam, of another, or none.
#pragma once

#include "ResultTable.h"

#include <string>
#include <vector>

class CQMKApp;

namespace qmk {

// A grade is graded in batches and sittings, each in a window of its own; its result.csv gathers them.
// Rows of the exam being graded go on into the next save; rows of another exam are replaced only when the
// teacher says so.
struct SavedExamResults {
    enum class Kind {
        None,        // no result.csv, or one without rows: a save loses nothing
        ThisExam,    // the rows of this exam: the same subject and key as LastExamKeys.csv says
        OtherExam,   // the rows of another exam, or of one whose key file is gone
        Unreadable,  // a result.csv that could not be read: what it holds is not known
    };

    Kind kind = Kind::None;
    // ThisExam: every row as a grading window lists it, 序号 empty, in file order (the top row first).
    // An exam number of digits shorter than the exam's is the number zero-filled, as a spreadsheet that
    // saved the file again dropped its leading zeros.
    std::vector<SavedResultRow> rows;
    // ThisExam: the titles of the columns a teacher added after the questions.
    std::vector<std::string> addedTitles;
    int rowCount = 0;       // the rows the file holds
    std::string about;      // OtherExam: "<date> <subject>" of its key file; Unreadable: the file and why
    // LastExamKeys.csv holds this exam's key, so the day's dated score file of its grade and subject is
    // this exam's to write over.
    bool keyIsThisExams = false;

    // A save would replace rows that are not this exam's: the teacher is asked first.
    bool asksBeforeReplacing() const { return kind == Kind::OtherExam || kind == Kind::Unreadable; }
    // The question asked before they are replaced, naming where result.csv is kept first; the line the
    // window logs on opening. Both for OtherExam and Unreadable.
    std::string replaceQuestion(const std::string& keptAs) const;
    std::string openingNote() const;
};

// A score as the program writes it, "%.1f": a spreadsheet that saved the file again writes "3" for "3.0".
// Text that is no plain number stays as it is.
std::string WrittenScore(const std::string& score);

// Reads data/<grade>/result.csv and LastExamKeys.csv for the exam in `exam` (grade, subject, key and the
// exam number's digits).
SavedExamResults ReadSavedExamResults(const CQMKApp& exam);

} // namespace qmk
