// The first sheet of an Office Open XML (.xlsx) workbook, read through libzip and an XML stream reader.
#pragma once

#include "SpreadsheetReader.h"

#include <filesystem>

namespace qmk {

// Columns 0 .. columns-1 of the first sheet. The caller has checked that the file is a zip archive.
// A workbook beyond what a student list can hold (a text kept past row 100,000, more than 32 MB of
// texts kept, more than 300,000 shared strings, more than 64 MB inflated from all its parts together, a
// directory of more than 65,535 entries) or with a part XlsxPart refuses reads as damaged.
FirstSheet ReadXlsxFirstSheet(const std::filesystem::path& path, int columns);

} // namespace qmk
