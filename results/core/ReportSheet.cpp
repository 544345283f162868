// The rows every analysis worksheet begins with: the report's name as its title, and its summary row.
#include "ReportSheet.h"

namespace qmk {

Spreadsheet TitledSheet(std::string_view sheetName, std::string_view titleEnd, const std::string& title)
{
    Spreadsheet sheet;
    sheet.setName(std::string(sheetName));
    Spreadsheet::Range row = sheet.range("A1", titleEnd);
    row.merge();
    row.setRowHeight(25);
    row.setValue(title);
    row.setBold();
    return sheet;
}

Spreadsheet::Range SummaryRow(Spreadsheet& sheet)
{
    Spreadsheet::Range row = sheet.range("A2", "F2");
    row.merge();
    row.setRowHeight(60);
    return row;
}

} // namespace qmk
