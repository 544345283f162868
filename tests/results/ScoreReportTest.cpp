// The score report: target choice, statistics, the CSV bytes of both windows, the worksheet and its file.
#include "CNumbers.h"
#include "ExportTarget.h"
#include "GoldenExam.h"
#include "ReportFile.h"
#include "ResultFile.h"
#include "ScopedWorkDir.h"
#include "ScoreReportCsv.h"
#include "ScoreReportSheet.h"
#include "ScoreStats.h"
#include "SpreadsheetProbe.h"
#include "XlsxContents.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

// Nineteen stars: the line the CSV report writes above and below its average line.
const char* const kStars19 = "★★★★★★★★★★★★★★★★★★★";
// The golden exam's report title. The grading window's CSV writes it as it is, and the report
// window's CSV writes it inside 【】.
const char* const kTitle = "2024年-3月-8号_初一_数学";

// Every row gets the name 学生 followed by its number, and class "1". Leaving out the answers gives
// a row shorter than the question list, which the statistics read as empty cells.
ReportRow Row(const char* number, const char* total, std::vector<std::string> answers = {})
{
    return {number, "学生" + std::string(number), "1", total, std::move(answers)};
}

// The golden exam as a grading window lists it.
ScoreReportInput GoldenInput()
{
    // A fresh app holding only the golden key, so the input comes from the golden table alone.
    CQMKApp app;
    golden::SetKey(app);
    return ScoreReportInputOf(golden::Table(app), app, golden::kDate);
}

// The golden exam as the report window lists its result.csv: every field of every line.
ScoreReportInput GoldenResultFileInput()
{
    // Here the titles and rows come from the file as the report window lists it, not from the
    // grading table.
    const golden::ListedResults listed = golden::ListedResultFile();
    return ScoreReportInputOf(kTitle, listed.titles, listed.rows, golden::KeyAnswers());
}

} // namespace

// The first program is asked first, and a hit stops the search. Only when it is missing is the
// second one asked, and with neither found the report goes to CSV.
TEST(ExportTarget, TheFirstProgramFoundTakesTheReportElseCsv)
{
    struct Case {
        bool first;
        bool second;
        ExportTarget target;
        std::vector<SpreadsheetProgram> asked;
    };
    using P = SpreadsheetProgram;
    const Case cases[] = {
        {true, true, ExportTarget::Excel, {P::First}},
        {true, false, ExportTarget::Excel, {P::First}},
        {false, true, ExportTarget::Wps, {P::First, P::Second}},
        {false, false, ExportTarget::Csv, {P::First, P::Second}},
    };
    for (const Case& c : cases) {
        std::vector<SpreadsheetProgram> asked;
        // The probe records each program it is asked about, answering c.first for the first
        // program and c.second for any other.
        ScopedSpreadsheetProbe probe([&](SpreadsheetProgram program) {
            asked.push_back(program);
            return program == P::First ? c.first : c.second;
        });
        EXPECT_EQ(ChooseExportTarget(), c.target);
        // Comparing the whole list also proves that the second program is never asked once the
        // first is found.
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(ChooseExportTarget(), ExportTarget::Excel); // the built-in writer, once the probe is restored
}

// One message number means different targets in different windows: kWmUser + 23 is CSV in the
// camera window but WPS in the report window. The folder window has no target at all for kWmUser +
// 29.
TEST(ExportTarget, MessageNumbersArePerWindow)
{
    EXPECT_EQ(kCameraScoreReportMessages.targetOf(kWmUser + 23), ExportTarget::Csv);
    EXPECT_EQ(kReportWindowScoreMessages.targetOf(kWmUser + 23), ExportTarget::Wps);
    EXPECT_EQ(kFolderScoreReportMessages.messageFor(ExportTarget::Excel), kWmUser + 5);
    EXPECT_FALSE(kFolderScoreReportMessages.targetOf(kWmUser + 29));
}

// Average (80+90+70+60+100)/5 = 80.00. Question 1 (key A) counts only the three plain "A" cells:
// 3/5 = 60%. Question 2 (key BD) counts only the exact "BD": "(B)", "【BD】", "BD " with its
// trailing space, and "" all miss, so 1/5 = 20%.
TEST(ScoreStats, AverageAndRatesCountOnlyExactAnswers)
{
    ScoreReportInput input{kTitle, {"第1题", "第2题"}, {}, {{1, "A"}, {2, "BD"}}};
    const char* const totals[] = {"80.0", "90.0", "70.0", "60.0", "100.0"};
    const char* const first[] = {"A", "A", "A", "【B】", "【漏选】"};
    const char* const second[] = {"(B)", "【BD】", "BD", "BD ", ""};
    for (int r = 0; r < 5; ++r)
        input.rows.push_back(Row("1", totals[r], {first[r], second[r]}));
    const ScoreStats stats = ComputeScoreStats(input);
    ASSERT_TRUE(stats.average);
    EXPECT_EQ(FormatFixed(*stats.average, 2), "80.00");
    ASSERT_EQ(stats.rates.size(), 2u);
    EXPECT_EQ(CorrectRateText(stats.rates[0]), "第1题的正答率为：60.0%。");
    EXPECT_EQ(CorrectRateText(stats.rates[1]), "第2题的正答率为：20.0%。");

    // With no rows there is no average and no rate at all, even though the key still has two
    // questions.
    input.rows.clear();
    const ScoreStats none = ComputeScoreStats(input);
    EXPECT_FALSE(none.average);
    EXPECT_TRUE(none.rates.empty());
}

TEST(ScoreStats, AQuestionWithoutAListColumnIsTitledByItsNumberAndCountsNothing)
{
    // Key question 2 (item 7) has an empty answer and no column: empty cells must not count for it;
    // a row shorter than the list reads empty in a column the list has.
    ScoreReportInput input{kTitle, {"第1题"}, {Row("1", "2.0", {""}), Row("2", "0.0")}, {{1, ""}, {7, ""}}};
    // There is one rate per key item, not per list column. Question 1's key is "": the empty cell
    // matches it and so does the short row's missing cell, giving 2/2 = 100%.
    const ScoreStats stats = ComputeScoreStats(input);
    ASSERT_EQ(stats.rates.size(), 2u);
    EXPECT_EQ(CorrectRateText(stats.rates[0]), "第1题的正答率为：100.0%。");
    EXPECT_EQ(CorrectRateText(stats.rates[1]), "第7题的正答率为：0.0%。");
}

// Golden totals 2, 6 and 10 average to 6.00. Two of three sheets right is 66.7% and one of three
// is 33.3%. The grading window's header has six columns and says 年级平均分; the report window's header
// ends in 得分 and says only 平均分.
TEST(ScoreReportCsv, BothWindowsVariantsOnTheGoldenExamByteForByte)
{
    const ScoreReportInput input = GoldenInput();
    EXPECT_EQ(BuildScoreCsv(input, ScoreReportSource::GradingWindow),
              golden::Gbk({kTitle, "", "考号,姓名,班级,客观题分数,主观题分数,总分", "1003,王五,2,2.0", "1002,李四,1,6.0",
                           "1001,张三,1,10.0", kStars19, "这次考试的年级平均分是：6.00", kStars19,
                           "第1题的正答率为：66.7%。", "第2题的正答率为：66.7%。", "第3题的正答率为：33.3%。"}));
    const ScoreReportInput listed = GoldenResultFileInput();
    EXPECT_EQ(listed.questionTitles, (std::vector<std::string>{"第1题", "第2题", "第3题"}));
    EXPECT_EQ(BuildScoreCsv(listed, ScoreReportSource::ReportWindow),
              golden::Gbk({"【2024年-3月-8号_初一_数学】", "", "考号,姓名,班级,得分", "1003,王五,2,2.0", "1002,李四,1,6.0",
                           "1001,张三,1,10.0", kStars19, "这次考试的平均分是：6.00", kStars19,
                           "第1题的正答率为：66.7%。", "第2题的正答率为：66.7%。", "第3题的正答率为：33.3%。"}));

    // Without rows, both star lines are still written, but nothing goes between or after them.
    ScoreReportInput empty = input;
    empty.rows.clear();
    EXPECT_EQ(BuildScoreCsv(empty, ScoreReportSource::GradingWindow),
              golden::Gbk({kTitle, "", "考号,姓名,班级,客观题分数,主观题分数,总分", kStars19, kStars19}));
}

// Rows 0 (title) and 4 to 7 (average and rates) are merged across the six header columns. Row 4
// holds the three-line average block, 60 high. The average is (80+60)/2 = 70.00. Question 2 is 1
// of 2 right (B, but C), so 50%. The number "0012" keeps its zeros.
TEST(ScoreReportSheet, TwoRowsTwoQuestions)
{
    const ScoreReportInput input{kTitle, {"第1题", "第2题"}, {Row("0012", "80.0", {"A", "B"}), Row("13", "60.0", {"A", "C"})},
                                 {{1, "A"}, {2, "B"}}};
    const Spreadsheet sheet = BuildScoreSheet(input, ScoreReportSource::GradingWindow, ExportTarget::Excel);
    EXPECT_EQ(sheet.name(), "成绩报表");
    EXPECT_EQ(sheet.merges(), (std::vector<CellRange>{{0, 0, 0, 5}, {4, 0, 4, 5}, {5, 0, 5, 5}, {6, 0, 6, 5}, {7, 0, 7, 5}}));
    EXPECT_EQ(sheet.rowHeights(), (std::map<int, double>{{0, 25.0}, {4, 60.0}}));
    EXPECT_EQ(sheet.columnWidths(), (std::map<int, double>{{3, 11.0}, {4, 11.0}}));
    EXPECT_EQ(sheet.format(0, 0), (CellFormat{true, HorizontalAlignment::Left}));
    EXPECT_EQ(sheet.text(0, 0), kTitle);
    const std::vector<std::string> header{"考号", "姓名", "班级", "客观题分数", "主观题分数", "总分"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sheet.text(1, c), header[c]);
    EXPECT_EQ((std::vector<std::string>{sheet.text(2, 0), sheet.text(2, 1), sheet.text(2, 2), sheet.text(2, 3)}),
              (std::vector<std::string>{"0012", "学生0012", "1", "80.0"}));
    EXPECT_EQ(sheet.text(3, 3), "60.0");
    // The two rightmost columns, 总分 and 主观题分数, get no cell at all in a data row; only the first
    // four fields are written.
    for (int r : {2, 3})
        for (int c : {4, 5})
            EXPECT_EQ(sheet.texts().count({r, c}), 0u) << r << "," << c;
    EXPECT_EQ(sheet.text(4, 0), "★★★★★★★★★★★★★★★\n这次考试年级平均分为：70.00\n★★★★★★★★★★★★★★★");
    EXPECT_EQ(sheet.text(5, 0), "★★★★★正答率★★★★★");
    EXPECT_EQ(sheet.text(6, 0), "第1题的正答率为：100.0%。");
    EXPECT_EQ(sheet.text(7, 0), "第2题的正答率为：50.0%。");
    EXPECT_EQ(sheet.format(4, 0), CellFormat{});

    // No rows: the title and the header only.
    const ScoreReportInput empty{kTitle, {"第1题"}, {}, {{1, "A"}}};
    const Spreadsheet bare = BuildScoreSheet(empty, ScoreReportSource::GradingWindow, ExportTarget::Excel);
    EXPECT_EQ(bare.merges(), (std::vector<CellRange>{{0, 0, 0, 5}}));
    EXPECT_EQ(bare.rowHeights(), (std::map<int, double>{{0, 25.0}}));
    // The last text is on row 1, the header, so no row is written for statistics.
    EXPECT_EQ(bare.texts().rbegin()->first.first, 1);
}

// The window makes no difference; only the program does. Excel titles are left-aligned and WPS
// titles centred.
TEST(ScoreReportSheet, TheTitleAlignmentFollowsTheWindowAndTheProgram)
{
    struct Case {
        ScoreReportSource source;
        ExportTarget program;
        HorizontalAlignment alignment;
    };
    const Case cases[] = {
        {ScoreReportSource::GradingWindow, ExportTarget::Excel, HorizontalAlignment::Left},
        {ScoreReportSource::GradingWindow, ExportTarget::Wps, HorizontalAlignment::Center},
        {ScoreReportSource::ReportWindow, ExportTarget::Excel, HorizontalAlignment::Left},
        {ScoreReportSource::ReportWindow, ExportTarget::Wps, HorizontalAlignment::Center},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildScoreSheet(GoldenInput(), c.source, c.program).format(0, 0).alignment, c.alignment);
}

// The read-back uses 1-based A1 names. With three golden rows, the average block is row 6, then
// the rate heading and three rates on rows 7 to 10. That gives one merge each for A6 to A10, plus
// A1. D5 is the third data row's total.
TEST(ReportFile, TheGoldenWorkbookReadsBackAndFailuresNameThePath)
{
    ScopedWorkDir dir;
    const Spreadsheet sheet = BuildScoreSheet(GoldenInput(), ScoreReportSource::GradingWindow, ExportTarget::Wps);
    ASSERT_EQ(WriteReportFile(sheet, "成绩.xlsx"), std::nullopt);
    const std::optional<xlsx::Sheet> saved = xlsx::Read("成绩.xlsx");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "成绩报表");
    EXPECT_EQ(saved->merges, (std::vector<std::string>{"A1:F1", "A6:F6", "A7:F7", "A8:F8", "A9:F9", "A10:F10"}));
    EXPECT_EQ(saved->rowHeights, (std::map<int, double>{{1, 25.0}, {6, 60.0}}));
    EXPECT_TRUE(saved->cells.at("A1").bold);
    EXPECT_EQ(saved->cells.at("A1").horizontal, "center");
    EXPECT_EQ(saved->text("A1"), kTitle);
    EXPECT_EQ(saved->text("B3"), "王五");
    EXPECT_EQ(saved->text("D5"), "10.0");
    EXPECT_TRUE(saved->cells.at("A6").wrap);
    EXPECT_EQ(saved->text("A10"), "第3题的正答率为：33.3%。");

    // A missing parent folder and a path taken by a directory each fail with a message that names
    // the path.
    EXPECT_EQ(WriteReportFile(sheet, "none/成绩.xlsx"), "none/成绩.xlsx 中包含无效的路径。");
    std::filesystem::create_directory("taken.csv");
    EXPECT_EQ(WriteReportFile("bytes", "taken.csv"), "拒绝访问 taken.csv。");
    // Only 成绩.xlsx and the taken.csv directory remain, so a failed write leaves no file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
}
