// The worksheet model as the report writers fill it, and the .xlsx workbook it is saved as.
#include "Spreadsheet.h"
#include "SpreadsheetXlsx.h"
#include "FileMode.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"
#include "XlsxContents.h"

#include <gtest/gtest.h>

using qmk::CellFormat;
using qmk::CellRange;
using qmk::HorizontalAlignment;
using qmk::Spreadsheet;

// Each reference parses to a zero-based pair of row and column, or to nothing. Letters count in
// base 26 with no zero digit, so "AA1" gives column 26 right after Z's 25, and "XFD1048576" is the
// last cell. A letter or row past that cell, a zero or leading-zero row, lowercase, a trailing
// space and four letters are all refused.
TEST(Spreadsheet, CellReferencesNameCellsOfTheSheetOnly)
{
    struct Case {
        const char* a1;
        std::optional<std::pair<int, int>> cell;
    };
    const Case cases[] = {
        {"A1", std::pair{0, 0}},      {"F1", std::pair{0, 5}},          {"L3", std::pair{2, 11}},
        {"Z100", std::pair{99, 25}},  {"AA1", std::pair{0, 26}},        {"XFD1048576", std::pair{1048575, 16383}},
        {"XFE1", std::nullopt},       {"A1048577", std::nullopt},       {"A0", std::nullopt},
        {"A01", std::nullopt},        {"a1", std::nullopt},             {"1A", std::nullopt},
        {"A", std::nullopt},          {"", std::nullopt},               {"A1 ", std::nullopt},
        {"ABCD1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qmk::ParseCellReference(c.a1), c.cell) << c.a1;
    Spreadsheet sheet;
    // An unparsable corner makes range throw rather than give an empty range.
    EXPECT_THROW(sheet.range("A1", "A0"), std::invalid_argument);
}

// setItem counts one-based from the range's first cell, L3 at row 2, column 11. So (2, -10) lands
// at row 2+2-1=3, column 11-10-1=0, which is A4, and (0, 0) lands at K2. Items whose row or column
// would fall below zero are dropped without throwing, so only three texts are kept.
TEST(Spreadsheet, ItemsCountFromTheRangesFirstCellAndMayReachBeforeIt)
{
    Spreadsheet sheet;
    Spreadsheet::Range l3 = sheet.range("L3", "L3");
    l3.setItem(2, -10, "A4");
    l3.setItem(1, 1, "L3");
    l3.setItem(0, 0, "K2");
    l3.setItem(-2, 1, "above the sheet");
    l3.setItem(1, -11, "left of the sheet");
    EXPECT_EQ(sheet.text(3, 0), "A4");
    EXPECT_EQ(sheet.text(2, 11), "L3");
    EXPECT_EQ(sheet.text(1, 10), "K2");
    EXPECT_EQ(sheet.texts().size(), 3u);
    // Either corner may come first.
    EXPECT_EQ(sheet.range("F2", "A1").cells(), (CellRange{0, 0, 1, 5}));
}

TEST(Spreadsheet, CellsCollectTheFormatsOfEveryRangeThatCoversThem)
{
    Spreadsheet sheet;
    sheet.range("A1", "Z100").setHorizontalAlignment(HorizontalAlignment::Center);
    Spreadsheet::Range title = sheet.range("A1", "L1");
    title.merge();
    title.setBold();
    sheet.range("B2", "B2").setHorizontalAlignment(HorizontalAlignment::Left);
    // Formats stack per cell: the later single-cell range gives B2 left alignment over the earlier
    // centring, while A1 keeps the centring and gains the title's bold.
    EXPECT_EQ(sheet.format(0, 0), (CellFormat{true, HorizontalAlignment::Center}));
    EXPECT_EQ(sheet.format(1, 1), (CellFormat{false, HorizontalAlignment::Left}));
    EXPECT_EQ(sheet.format(99, 25), (CellFormat{false, HorizontalAlignment::Center}));
    EXPECT_EQ(sheet.format(100, 25), CellFormat{});
    EXPECT_EQ(sheet.merges(), (std::vector<CellRange>{{0, 0, 0, 11}}));
    EXPECT_EQ(sheet.mergeAt(0, 11), (CellRange{0, 0, 0, 11}));
    // mergeAt gives the merge that holds a cell, and nothing for a cell outside every merge.
    EXPECT_FALSE(sheet.mergeAt(1, 0));

    // A merge over part of another takes it in whole; a single cell merges with nothing.
    sheet.range("K1", "M2").merge();
    sheet.range("C5", "C5").merge();
    // K1:M2 overlaps A1:L1, so the two become one merge of rows 0 to 1 and columns 0 to 12. The
    // single cell C5 records no merge at all.
    EXPECT_EQ(sheet.merges(), (std::vector<CellRange>{{0, 0, 1, 12}}));
}

TEST(Spreadsheet, AutoFitTakesTheCellsPresentAtTheCallAndLeavesMergesOut)
{
    Spreadsheet sheet;
    Spreadsheet::Range title = sheet.range("A1", "F1");
    title.merge();
    title.setValue("2024年-3月-8号_初一_数学");
    sheet.range("D2", "D2").setValue("客观题分数");
    // Column widths key on zero-based columns. The expected widths fit one unit per ASCII
    // character and two per Chinese character, plus one: the five characters in D2 give 5×2+1=11.
    sheet.range("D2", "D2").autoFitColumns();
    sheet.range("D3", "D3").setValue("a much longer text");
    // D3 is written after the fit and does not widen column D.
    EXPECT_EQ(sheet.columnWidths(), (std::map<int, double>{{3, 11.0}}));
    // Fitting D1:E1 measures the cells of columns D and E in every row, not only row 1: D3's
    // eighteen characters give 18+1=19. The title, in merged A1:F1, adds nothing.
    sheet.range("D1", "E1").autoFitColumns();
    EXPECT_EQ(sheet.columnWidths(), (std::map<int, double>{{3, 19.0}})); // E has no text of its own

    EXPECT_EQ(Spreadsheet::TextWidth("0012"), 5.0);
    // Only the longest line counts: five wide characters and "80.00" give 5×2+5+1=16.
    EXPECT_EQ(Spreadsheet::TextWidth("★★\n平均分为：80.00"), 16.0); // the longest line
}

namespace {

// A sheet with every kind of call the report writers make.
Spreadsheet SampleSheet()
{
    Spreadsheet sheet;
    sheet.setName("成绩报表");
    Spreadsheet::Range title = sheet.range("A1", "F1");
    title.merge();
    title.setRowHeight(25);
    title.setHorizontalAlignment(HorizontalAlignment::Left);
    title.setBold();
    title.setValue("2024年-3月-8号_初一_数学");
    sheet.range("A2", "A2").setValue("考号");
    sheet.range("D2", "D2").setValue("客观题分数");
    sheet.range("D2", "D2").autoFitColumns();
    // Items count from A3. (1, 2) is B3, (1, 5) is an empty E3, and (2, 1) puts the three-line
    // text in A4, the first cell of the merge made next.
    Spreadsheet::Range first = sheet.range("A3", "A3");
    first.setItem(1, 1, "0012");
    first.setItem(1, 2, "王五");
    first.setItem(1, 5, "");
    first.setItem(2, 1, "★★★\n平均分为：80.00\n★★★");
    Spreadsheet::Range average = sheet.range("A4", "F4");
    average.merge();
    average.setRowHeight(60);
    average.setHorizontalAlignment(HorizontalAlignment::Center);
    return sheet;
}

} // namespace

TEST(SpreadsheetXlsx, TheSavedWorkbookHoldsWhatTheSheetRecorded)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(qmk::SaveAsXlsx(SampleSheet(), "报表.xlsx"));
    const std::optional<xlsx::Sheet> saved = xlsx::Read("报表.xlsx");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "成绩报表");
    EXPECT_EQ(saved->merges, (std::vector<std::string>{"A1:F1", "A4:F4"}));
    // The saved workbook numbers rows and columns from one. The model's row 0 height appears under
    // 1, and its column 3 width appears under 4.
    EXPECT_EQ(saved->rowHeights, (std::map<int, double>{{1, 25.0}, {4, 60.0}}));
    EXPECT_NEAR(saved->columnWidths.at(4), 11.71, 0.01); // 11 characters and the cell padding

    const xlsx::Cell& title = saved->cells.at("A1");
    EXPECT_EQ(title.text, "2024年-3月-8号_初一_数学");
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.horizontal, "left");
    EXPECT_EQ(saved->text("B1"), ""); // hidden by the merge
    EXPECT_EQ(saved->text("A3"), "0012");
    EXPECT_EQ(saved->text("B3"), "王五");
    EXPECT_FALSE(saved->cells.at("B3").bold);
    EXPECT_EQ(saved->cells.count("E3"), 0u); // an empty text writes no cell
    const xlsx::Cell& average = saved->cells.at("A4");
    EXPECT_EQ(average.text, "★★★\n平均分为：80.00\n★★★");
    EXPECT_EQ(average.horizontal, "center");
    // No call on the sheet asked for wrapping; the expected wrap goes with a text that holds line
    // ends.
    EXPECT_TRUE(average.wrap);
    // A successful save leaves no temporary file beside the workbook.
    EXPECT_FALSE(std::filesystem::exists("报表.xlsx.tmp"));
}

TEST(SpreadsheetXlsx, AFailedSaveLeavesNoFileAndTheOldOneWhole)
{
    ScopedWorkDir dir;
    EXPECT_FALSE(qmk::SaveAsXlsx(SampleSheet(), "missing/报表.xlsx"));
    EXPECT_FALSE(std::filesystem::exists("missing"));

    std::filesystem::create_directory("folder.xlsx");
    EXPECT_FALSE(qmk::SaveAsXlsx(SampleSheet(), "folder.xlsx"));
    // A directory under the workbook's name is neither replaced nor written into.
    EXPECT_TRUE(std::filesystem::is_empty("folder.xlsx"));

    Spreadsheet badName;
    badName.setName("no [brackets]");
    dir.write("old.xlsx", "old");
    // A sheet name with brackets fails the save, and the existing file keeps its bytes.
    EXPECT_FALSE(qmk::SaveAsXlsx(badName, "old.xlsx"));
    EXPECT_EQ(qmk::ReadFileBytes("old.xlsx"), "old");
    // Only folder.xlsx and old.xlsx remain, so none of the failed saves left a temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);

    // A successful save replaces the old file whole.
    ASSERT_TRUE(qmk::SaveAsXlsx(SampleSheet(), "old.xlsx"));
    EXPECT_EQ(xlsx::Read("old.xlsx")->name, "成绩报表");
}

TEST(SpreadsheetXlsx, ASavedOverWorkbookKeepsItsPermissions)
{
    ScopedWorkDir dir;
    const ScopedUmask umask(022);
    dir.write("kept.xlsx", "old");
    std::filesystem::permissions("kept.xlsx", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(qmk::SaveAsXlsx(SampleSheet(), "kept.xlsx"));
    ASSERT_TRUE(qmk::SaveAsXlsx(SampleSheet(), "new.xlsx"));
    // The existing file keeps its 0600 through the save, while the new one gets 0644 under the
    // umask 022.
    EXPECT_EQ(PermissionsOf("kept.xlsx"), 0600);
    EXPECT_EQ(PermissionsOf("new.xlsx"), 0644);
    EXPECT_EQ(xlsx::Read("kept.xlsx")->name, "成绩报表");
}
