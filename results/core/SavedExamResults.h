// What the grade's result.csv holds when a grading window opens or saves: rows of this exam, of another, or none.
#pragma once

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
    std::vector<std::vector<std::string>> rows;
    int rowCount = 0;       // the rows the file holds
    std::string about;      // OtherExam: "<date> <subject>" of its key file; Unreadable: the file and why

    // A save would replace rows that are not this exam's: the teacher is asked first.
    bool asksBeforeReplacing() const { return kind == Kind::OtherExam || kind == Kind::Unreadable; }
    // The question asked, or the line the window logs on opening, for OtherExam and Unreadable.
    std::string replaceQuestion() const;
    std::string openingNote() const;
};

// Reads data/<grade>/result.csv and LastExamKeys.csv for the exam in `exam` (grade, subject and key).
SavedExamResults ReadSavedExamResults(const CQMKApp& exam);

// The saved rows nothing stands for: per exam number, as many of the file's rows as `standIns` (the
// numbers of the rows listed, and of the rows the teacher deleted) holds fewer of it, in file order. A
// student graded again is listed, so the newer grading replaces the saved one; a saved row the list
// never had, or lost without the teacher deleting it, is kept. Rows without a number to tell them apart
// ("XXXX" of 忽略考号) count like the others, so none is lost and none doubled.
std::vector<std::vector<std::string>> SavedRowsNotListed(const SavedExamResults& saved,
                                                         const std::vector<std::string>& standIns);

} // namespace qmk
