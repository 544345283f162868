// Which rows one run of the correction viewer shows, one after another.
#include "CorrectionRun.h"

namespace qmk {

void RunCorrection(CorrectionMode mode, std::optional<int> selectedRow, const std::function<int()>& rowCount,
                   const std::function<SheetLeft(int row)>& showSheet)
{
    for (int row = selectedRow.value_or(0); row >= 0 && row < rowCount(); ++row) {
        if (showSheet(row) != SheetLeft::Next || mode == CorrectionMode::Single)
            return;
    }
}

} // namespace qmk
