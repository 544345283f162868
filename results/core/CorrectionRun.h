// Which rows one run of the correction viewer shows, one after another.
#pragma once

#include <functional>
#include <optional>

namespace qmk {

enum class CorrectionMode {
    Continuous,  // "连续": from the chosen row to the last, Enter going on to the next
    Single,      // "单张": the chosen row only
};

// How the teacher left a sheet, or why it was not shown.
enum class SheetLeft {
    Next,      // Enter
    Stop,      // Esc
    Closed,    // the picture window closed
    NotShown,  // no picture, or its mark file unreadable
};

// Shows rows from the selected one, or from row 0 without a selection: in Single mode that row only, in
// Continuous mode each next row for as long as the teacher goes on with Enter. The row count is asked
// again before every row, so a run past the last row ends quietly.
void RunCorrection(CorrectionMode mode, std::optional<int> selectedRow, const std::function<int()>& rowCount,
                   const std::function<SheetLeft(int row)>& showSheet);

} // namespace qmk
