// Which saved rows of the exam a save replaces and which it keeps: each listed row stands for the saved
// lines of its origin, the teacher removed others, the rest stay.
#pragma once

#include "ResultTable.h"

#include <string>
#include <utility>
#include <vector>

namespace qmk {

struct SavedRowMatch {
    // Saved rows nothing in the list stands for and the teacher did not remove, in file order: the save
    // keeps them below the list. The list did not show them (a backup was opened), or another program
    // wrote or changed them meanwhile: which listed row, if any, is the same sheet cannot be told.
    std::vector<SavedResultRow> kept;
    // Listed rows and the cells of a teacher's columns they take from the saved rows they stand for.
    std::vector<std::pair<int, std::vector<std::string>>> addedCells;
    // Saved rows the save drops because the teacher deleted their listed row, or cleared the list.
    int removed = 0;

    // What the save message adds about the saved rows kept; empty when there were none.
    std::string note() const;
};

// Matches result.csv's rows of this exam, read again as the save starts, with the origins of the list:
// every listed row finds the saved lines it stands for as they were saved, whatever was corrected
// since, and so does every row the teacher removed. Lines compare as the program writes them, with
// the exam number zero-filled to the exam's `examDigits` and the total as "%.1f", so a file a
// spreadsheet saved again still holds them. Nothing is matched by the cells the list holds now.
SavedRowMatch MatchSavedRows(const std::vector<SavedResultRow>& saved, const ResultTable& table, int examDigits);

// Rows restored from a backup into `table` stand for the saved lines of this exam their cells equal as
// restored (each line for one row), as if listed from result.csv; the others are sheets of the
// interrupted run.
void RestoredRowsStandForSavedLines(ResultTable& table, const std::vector<SavedResultRow>& saved, int examDigits);

} // namespace qmk
