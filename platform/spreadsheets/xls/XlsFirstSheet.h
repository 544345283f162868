// The first sheet of a binary (BIFF) .xls workbook, read through FreeXL.
#pragma once

#include "SpreadsheetReader.h"

#include <filesystem>

namespace qmk {

// Columns 0 .. columns-1 of the first sheet. The caller has checked that the file is a compound document.
FirstSheet ReadXlsFirstSheet(const std::filesystem::path& path, int columns);

} // namespace qmk
