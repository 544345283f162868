// The rows every analysis worksheet begins with: the report's name as its title, and its summary row.
#pragma once

#include "Spreadsheet.h"

#include <string>
#include <string_view>

namespace qmk {

// Sheet `sheetName` with `title` merged over A1 to `titleEnd` ("F1", "L1"), 25 high and bold.
Spreadsheet TitledSheet(std::string_view sheetName, std::string_view titleEnd, const std::string& title);

// A2:F2 merged and 60 high, where a report's summary goes.
Spreadsheet::Range SummaryRow(Spreadsheet& sheet);

} // namespace qmk
