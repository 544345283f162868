// Whole-or-nothing writes of report workbooks and CSV files.
#include "ReportFile.h"

#include "FileFailure.h"
#include "SpreadsheetXlsx.h"
#include "TextFile.h"

namespace qmk {

std::optional<std::string> WriteReportFile(const Spreadsheet& sheet, const std::filesystem::path& path)
{
    // SaveAsXlsx gives only success or failure, so the failure's wording is built afresh from
    // path; an empty result means the workbook was saved.
    if (SaveAsXlsx(sheet, path))
        return std::nullopt;
    return FileFailure{path}.Text();
}

std::optional<std::string> WriteReportFile(std::string_view csvBytes, const std::filesystem::path& path)
{
    // Same contract as the workbook overload: the CSV bytes go out unchanged, and only the path
    // names a failure.
    if (WriteFileAtomically(path, csvBytes))
        return std::nullopt;
    return FileFailure{path}.Text();
}

} // namespace qmk
