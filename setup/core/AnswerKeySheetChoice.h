// The first entry step without its window: grade, subject and sheet type, their lists and their checks.
#pragma once

#include <string>
#include <vector>

class CQMKApp;

namespace qmk {

struct SheetChoice {
    std::string grade;
    std::string subject;
    std::string cardType; // display name of the sheet type
};

struct SheetChoiceLists {
    std::vector<std::string> grades;    // grades that have a roster
    std::vector<std::string> subjects;
    std::vector<std::string> cardTypes;
};

// The choices offered, from qmk.ini, each list sorted by code point.
SheetChoiceLists ReadSheetChoiceLists();
// The choice of the last entry ([LastTime]); "null" where none was stored.
SheetChoice ReadLastSheetChoice();

// The question asked before a stored key is replaced.
std::string ReEntryQuestion(const CQMKApp& app);
// Clears the stored key for a new entry.
void BeginNewAnswerKey(CQMKApp& app);

// What is wrong with the choice, one message each, in the order they are shown; empty when nothing is.
// A sheet type the program has no layout for is refused.
std::vector<std::string> SheetChoiceProblems(const SheetChoice& choice);
// The confirmation the teacher answers before the choice is stored.
std::string SheetChoiceConfirmation(const SheetChoice& choice);
// Stores a choice without problems: grade, subject, layout and its question limit, and [LastTime].
void ApplySheetChoice(CQMKApp& app, const SheetChoice& choice);

} // namespace qmk
