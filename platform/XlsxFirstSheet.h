// The first sheet of an Office Open XML (.xlsx) workbook, read through libzip and an XML stream reader.
#pragma once

#include "SpreadsheetReader.h"

#include <filesystem>

namespace qmk {

// Columns 0 .. columns-1 of the first sheet. The caller has checked that the file is a zip archive.
FirstSheet ReadXlsxFirstSheet(const std::filesystem::path& path, int columns);

} // namespace qmk
