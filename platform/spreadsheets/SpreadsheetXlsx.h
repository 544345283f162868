// Saving an in-memory worksheet as an Office Open XML (.xlsx) workbook.
#pragma once

#include <filesystem>

namespace qmk {

class Spreadsheet;

// Writes the sheet as a one-sheet workbook at `target`, whole or not at all: the workbook is written
// beside the target under a temporary name and renamed over it only once complete, keeping the
// permissions of the workbook it replaces. False when any step fails; then the target is as it was and
// no temporary file is left.
bool SaveAsXlsx(const Spreadsheet& sheet, const std::filesystem::path& target);

} // namespace qmk
