// The first sheet of a binary (BIFF) .xls workbook.
#pragma once

#include "SpreadsheetReader.h"

#include <filesystem>

namespace qmk {

// Columns 0 .. columns-1 of the first worksheet, as the spreadsheet program gives the cells as text:
// strings as written, numbers in general form or as a format of zeros shows them ("0001"), formulas as
// their last result, TRUE and FALSE, errors as they show ("#N/A"). A workbook of BIFF8 (Excel 97 and
// later) or BIFF5 (Excel 5 and 95) in a compound document. The caller has checked that the file is one.
FirstSheet ReadXlsFirstSheet(const std::filesystem::path& path, int columns);

} // namespace qmk
