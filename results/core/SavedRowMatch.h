// Which saved rows of the exam a save replaces and which it keeps: the rows listed stand for some, the
// teacher removed others, the rest stay.
#pragma once

#include "ResultTable.h"

#include <string>
#include <utility>
#include <vector>

namespace qmk {

struct SavedRowMatch {
    // Saved rows nothing in the list stands for, in file order: the save keeps them below the list.
    std::vector<SavedResultRow> kept;
    // Listed rows and the cells of a teacher's columns they take from the saved row they stand for, or
    // from the saved row of their student that they replaced.
    std::vector<std::pair<int, std::vector<std::string>>> addedCells;
    // Saved rows the save drops that no listed row of their student replaces: the teacher deleted them,
    // or cleared the list.
    int removed = 0;
    // Saved rows the list did not show (a backup was opened, or the file changed meanwhile) that a listed
    // row of their student replaces: the newer of the two cannot be told.
    int replacedUnseen = 0;

    // What the save message adds about rows replaced unseen; empty when there were none.
    std::string note() const;
};

// Matches result.csv's rows of this exam, read again as the save starts, with the list:
// - a row listed from the saved results stands for the saved row it was listed from, as it was saved,
//   whatever was corrected since; a row the teacher removed stands for its saved row the same way;
// - a row restored from a backup stands for a saved row equal to it in every cell;
// - a row of a student (an exam number of digits) stands for any other saved row of that number: the
//   newer grading replaces it.
// Rows without a number ("XXXX" of 忽略考号, an empty or partly read one) are told apart by their cells
// only: none is replaced by another sheet, none is kept twice.
SavedRowMatch MatchSavedRows(const std::vector<SavedResultRow>& saved, const ResultTable& table);

} // namespace qmk
