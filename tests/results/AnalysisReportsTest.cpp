// The blank-rate, correct-rate and absence reports: counts, CSV bytes and workbooks on the golden exam.
#include "AbsenceReport.h"
#include "BlankRateReport.h"
#include "CorrectRateReport.h"
#include "GoldenExam.h"
#include "ReportFile.h"
#include "ResultFile.h"
#include "ScopedWorkDir.h"
#include "XlsxContents.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

using Lines = std::vector<std::string>;

// The golden exam as the report window lists its result.csv, key slots 1..3 loaded.
ReportInput GoldenReport(std::string_view classFilter = "0")
{
    // The default filter "0" takes every class, as the absence cases show.
    const golden::ListedResults listed = golden::ListedResultFile();
    return ReportInputOf("初一", "数学", ClassFilter::FromText(classFilter), golden::kDate, listed.titles, listed.rows,
                         golden::KeyAnswers());
}

// One question (item 1, key `answer`) and one row per cell.
ReportInput OneQuestion(const std::string& answer, const std::vector<std::pair<std::string, int>>& cellCounts,
                        std::string_view classFilter = "0")
{
    // Each row has a running 1-based exam number, class "3", score "0.0", the answer cell and an
    // empty last column to match the empty last title.
    std::vector<std::vector<std::string>> rows;
    for (const auto& [cell, count] : cellCounts)
        for (int i = 0; i < count; ++i)
            rows.push_back({std::to_string(rows.size() + 1), "学生", "3", "0.0", cell, ""});
    return ReportInputOf("高一", "数学", ClassFilter::FromText(classFilter), golden::kDate,
                         {"考号", "姓名", "班级", "总分", "第1题", ""},
                         rows, {{1, answer}});
}

// `questions` columns; the first `blanks` cells, counted row by row, are unanswered.
ReportInput BlankGrid(int rows, int questions, int blanks)
{
    std::vector<std::string> titles{"考号", "姓名", "班级", "总分"};
    std::vector<KeyAnswer> key;
    for (int q = 1; q <= questions; ++q) {
        titles.push_back("第" + std::to_string(q) + "题");
        key.push_back({q, "A"});
    }
    std::vector<std::vector<std::string>> cells;
    for (int r = 0; r < rows; ++r) {
        cells.push_back({std::to_string(r), "学生", "1", "0.0"});
        for (int q = 0; q < questions; ++q)
            cells.back().push_back(r * questions + q < blanks ? "【漏选】" : "A");
    }
    // The default ClassFilter() counts every row, like "0".
    return ReportInputOf("初一", "数学", ClassFilter(), golden::kDate, titles, cells, key);
}

std::optional<xlsx::Sheet> SavedAndRead(const Spreadsheet& sheet)
{
    // A truthy result from WriteReportFile is treated as a failed write and gives no sheet. The
    // relative path puts the file in the current directory, which is the ScopedWorkDir in the
    // callers.
    if (WriteReportFile(sheet, "report.xlsx"))
        return std::nullopt;
    return xlsx::Read("report.xlsx");
}

} // namespace

// ---- blank rate ---------------------------------------------------------------------------------

TEST(BlankRateReport, CsvOnTheGoldenExam)
{
    // There are 9 questions with 1 blank, and 1/9 is shown as 11.1%.
    EXPECT_EQ(BuildBlankRateCsv(GoldenReport()), golden::Gbk({"【2024年-3月-8号_初一_数学_考试未涂率】",
                                                              "本次考试共有【9】题，其中漏选【1】题。", "未涂率为：11.1%。"}));
    ReportInput classThree = GoldenReport("3");
    classThree.listing.rows.clear();
    // Without rows, only the title line is written, and the class filter still names the class in
    // it.
    EXPECT_EQ(BuildBlankRateCsv(classThree), golden::Gbk({"【2024年-3月-8号_初一_数学_3班考试未涂率】"}));
    // A class filter of "0" leaves the class out of the name; any other filter adds its class
    // followed by 班.
    EXPECT_EQ(ReportName("初一", ClassFilter::FromText("3"), kBlankRateReport), "初一3班未涂率");
    EXPECT_EQ(ReportName("初一", ClassFilter::FromText("0"), kBlankRateReport), "初一未涂率");
}

TEST(BlankRateReport, CountsOnlyTheExactMarkerAndRatesInSinglePrecision)
{
    const struct {
        ReportInput input;
        Lines lines;
    } cases[] = {
        {BlankGrid(40, 25, 37), {"本次考试共有【1000】题，其中漏选【37】题。", "未涂率为：3.7%。"}},
        {BlankGrid(12, 25, 7), {"本次考试共有【300】题，其中漏选【7】题。", "未涂率为：2.3%。"}},
        {BlankGrid(3, 0, 0), {"本次考试共有【0】题，其中漏选【0】题。", "未涂率为：0.0%。"}},  // rows, no key
        {OneQuestion("A", {{"漏选", 1}, {"【漏选】 ", 1}, {"【漏选】", 1}}), {"本次考试共有【3】题，其中漏选【1】题。", "未涂率为：33.3%。"}},
    };
    for (const auto& c : cases) {
        // ReportTitleLine builds the first line, so each case lists only the lines after it.
        Lines expected{ReportTitleLine(c.input, "考试未涂率")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(BuildBlankRateCsv(c.input), golden::Gbk(expected)) << c.lines[0];
    }
}

TEST(BlankRateReport, WorkbookReadsBack)
{
    ScopedWorkDir dir;
    const std::optional<xlsx::Sheet> saved = SavedAndRead(BuildBlankRateSheet(GoldenReport()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "填涂率报表");
    // The saved file uses 1-based A1 references, while the in-memory sheet below uses 0-based
    // {row, column, row, column}: A1:F1 is {0,0,0,5} and row height 1 is row 0.
    EXPECT_EQ(saved->merges, (Lines{"A1:F1", "A2:F2"}));
    EXPECT_EQ(saved->rowHeights, (std::map<int, double>{{1, 25.0}, {2, 60.0}}));
    EXPECT_EQ(saved->text("A1"), "初一未涂率");
    EXPECT_TRUE(saved->cells.at("A1").bold);
    // The title is bold but has no horizontal alignment, unlike the correct-rate table's centred
    // cells.
    EXPECT_EQ(saved->cells.at("A1").horizontal, "");
    EXPECT_EQ(saved->text("A2"), "本次考试共有【9】题，其中漏选【1】题。");
    EXPECT_FALSE(saved->cells.at("A2").bold);

    // No rows: the title, and A2:F2 merged, empty, 60 high.
    ReportInput empty = GoldenReport("2");
    empty.listing.rows.clear();
    const Spreadsheet bare = BuildBlankRateSheet(empty);
    EXPECT_EQ(bare.text(0, 0), "初一2班未涂率");
    EXPECT_EQ(bare.text(1, 0), "");
    EXPECT_EQ(bare.merges(), (std::vector<CellRange>{{0, 0, 0, 5}, {1, 0, 1, 5}}));
    EXPECT_EQ(bare.rowHeights(), (std::map<int, double>{{0, 25.0}, {1, 60.0}}));
}

// ---- correct rate -------------------------------------------------------------------------------

TEST(CorrectRateReport, CountsExactAnswersAndEveryCapitalAToH)
{
    const struct {
        const char* what;
        ReportInput input;
        int correct;
        std::array<int, kOptionLetters> options;
    } cases[] = {
        {"ABD over 40", OneQuestion("ABD", {{"ABD", 20}, {"(AB)", 10}, {"【ABC】", 5}, {"【漏选】", 5}}), 20,
         {35, 35, 5, 20, 0, 0, 0, 0}},
        {"other order", OneQuestion("AB", {{"BA", 1}, {"AB", 1}}), 1, {2, 2, 0, 0, 0, 0, 0, 0}},
        {"empty key", OneQuestion("", {{"", 2}, {"A", 1}}), 2, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"case, past H, repeats", OneQuestion("A", {{"ab", 1}, {"【IJ】", 1}, {"AAH", 1}}), 0, {2, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const std::vector<QuestionTally> tallies = TallyAnswers(c.input.listing);
        ASSERT_EQ(tallies.size(), 1u) << c.what;
        EXPECT_EQ(tallies[0].correct, c.correct) << c.what;
        EXPECT_EQ(tallies[0].options, c.options) << c.what;
    }

    // A key question the list has no column for counts nothing, not even an empty key against empty cells.
    ReportInput missing = OneQuestion("A", {{"A", 2}});
    missing.listing.key.push_back({7, ""});
    const std::vector<QuestionTally> tallies = TallyAnswers(missing.listing);
    // A key question without a column still gets its own tally, titled from its number.
    ASSERT_EQ(tallies.size(), 2u);
    EXPECT_EQ(tallies[1].title, "第7题");
    EXPECT_EQ(tallies[1].correct, 0);
}

TEST(CorrectRateReport, CsvLinesWithOptionsPastDOnlyWhereMarked)
{
    // Forty rows: 30/40 = 75.0%, 5 = 12.5%, 3 = 7.5%. D is listed at 0, E is added because it is
    // marked, and F to H are left out. The blank row adds nothing but still counts in the 40.
    const ReportInput input = OneQuestion("A", {{"A", 30}, {"【B】", 5}, {"【C】", 3}, {"【漏选】", 1}, {"【E】", 1}}, "3");
    EXPECT_EQ(BuildCorrectRateCsv(input),
              golden::Gbk({"【2024年-3月-8号_高一_数学_3班考试正答率】",
                           "第1题的正答率为：75.0%。,选A人数为30人，比例为75.0%,选B人数为5人，比例为12.5%,"
                           "选C人数为3人，比例为7.5%,选D人数为0人，比例为0.0%,选E人数为1人，比例为2.5%"}));
    EXPECT_EQ(ReportName("高一", ClassFilter::FromText("3"), kCorrectRateReport), "高一3班正答率");

    // A to D are always listed, even with 0.
    EXPECT_EQ(BuildCorrectRateCsv(GoldenReport()),
              golden::Gbk({"【2024年-3月-8号_初一_数学_考试正答率】",
                           "第1题的正答率为：66.7%。,选A人数为2人，比例为66.7%,选B人数为1人，比例为33.3%,"
                           "选C人数为0人，比例为0.0%,选D人数为0人，比例为0.0%",
                           "第2题的正答率为：66.7%。,选A人数为0人，比例为0.0%,选B人数为3人，比例为100.0%,"
                           "选C人数为3人，比例为100.0%,选D人数为2人，比例为66.7%",
                           "第3题的正答率为：33.3%。,选A人数为2人，比例为66.7%,选B人数为0人，比例为0.0%,"
                           "选C人数为1人，比例为33.3%,选D人数为0人，比例为0.0%"}));

    ReportInput empty = GoldenReport();
    empty.listing.rows.clear();
    EXPECT_EQ(BuildCorrectRateCsv(empty), golden::Gbk({"【2024年-3月-8号_初一_数学_考试正答率】"}));
}

TEST(CorrectRateReport, WorkbookReadsBack)
{
    ScopedWorkDir dir;
    const std::optional<xlsx::Sheet> saved = SavedAndRead(BuildCorrectRateSheet(GoldenReport()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "正答率报表");
    // A1:L1 is the title. B2:D2 groups the key's answer, count and percent, and each of A to D has
    // two merged columns.
    EXPECT_EQ(saved->merges, (Lines{"A1:L1", "B2:D2", "E2:F2", "G2:H2", "I2:J2", "K2:L2"}));
    EXPECT_EQ(saved->rowHeights, (std::map<int, double>{{1, 25.0}}));
    EXPECT_EQ(saved->text("A1"), "初一正答率");
    EXPECT_TRUE(saved->cells.at("A1").bold);
    const Lines groups{"B2", "E2", "G2", "I2", "K2"};
    const Lines groupTexts{"正确选项", "A选项", "B选项", "C选项", "D选项"};
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(saved->text(groups[i]), groupTexts[i]);
    const Lines rows[] = {
        {"题号", "答案", "人数", "百分比", "人数", "百分比", "人数", "百分比", "人数", "百分比", "人数", "百分比"},
        {"第1题", "A", "2", "66.7%", "2", "66.7%", "1", "33.3%", "0", "0.0%", "0", "0.0%"},
        {"第2题", "BCD", "2", "66.7%", "0", "0.0%", "3", "100.0%", "3", "100.0%", "2", "66.7%"},
        {"第3题", "AC", "1", "33.3%", "2", "66.7%", "0", "0.0%", "1", "33.3%", "0", "0.0%"},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 12; ++c) {
            // Column letters run from 'A' and the rows from 3, so the heading row is 3 and the
            // questions are in rows 4 to 6.
            const std::string ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 3);
            EXPECT_EQ(saved->text(ref), rows[r][static_cast<std::size_t>(c)]) << ref;
            EXPECT_EQ(saved->cells.at(ref).horizontal, "center") << ref;
        }
    }
    // No option past D is marked, so nothing is written in column M.
    EXPECT_EQ(saved->cells.count("M4"), 0u);
}

TEST(CorrectRateReport, OptionsPastDFillMToTAndCentringEndsAtRow100)
{
    const Spreadsheet sheet =
        BuildCorrectRateSheet(OneQuestion("A", {{"A", 30}, {"【B】", 5}, {"【C】", 3}, {"【漏选】", 1}, {"【E】", 1}}));
    // An option past D goes into columns M and N with its letter in front; the count and the
    // percentage are the same as in the CSV.
    const Lines row4{"第1题", "A", "30", "75.0%", "30", "75.0%", "5", "12.5%", "3", "7.5%", "0", "0.0%", "E:1", "E:2.5%"};
    for (int c = 0; c < static_cast<int>(row4.size()); ++c)
        EXPECT_EQ(sheet.text(3, c), row4[static_cast<std::size_t>(c)]) << c;
    // texts() is keyed by 0-based (row, column), so {3, 14} is cell O4.
    EXPECT_EQ(sheet.texts().count({3, 14}), 0u);

    // 98 questions reach row 101, past the centred block.
    ReportInput many = OneQuestion("A", {{"A", 1}});
    for (int q = 2; q <= 98; ++q)
        many.listing.key.push_back({q, "A"});
    const Spreadsheet tall = BuildCorrectRateSheet(many);
    // Question q is in 0-based row q+2, after three heading rows: question 98 is in row 100 (Excel
    // row 101).
    EXPECT_EQ(tall.text(100, 0), "第98题");
    // Centring covers up to 0-based row 99 (row 100 in the test's name), so row 100 keeps the
    // general alignment.
    EXPECT_EQ(tall.format(99, 0).alignment, HorizontalAlignment::Center);
    EXPECT_EQ(tall.format(100, 0).alignment, HorizontalAlignment::General);
}

// ---- absence ------------------------------------------------------------------------------------

namespace {

// Roster lines are "number,name,class".
const Lines kGoldenRoster{"1001,张三,1", "1002,李四,1", "1003,王五,2", "1004,赵六,2"};

std::vector<ReportRow> Rows(const std::vector<std::pair<std::string, std::string>>& numberAndName)
{
    // Every row is in class "1" with score "0.0" and no answers; only the number and the name
    // vary.
    std::vector<ReportRow> rows;
    for (const auto& [number, name] : numberAndName)
        rows.push_back({number, name, "1", "0.0", {}});
    return rows;
}

Lines AbsentNames(const Attendance& attendance)
{
    Lines names;
    for (const StudentEntry& student : attendance.absent)
        names.push_back(student.strName);
    return names;
}

} // namespace

TEST(AbsenceReport, ExamNumbersMatchFirstAndNamesOnlyForRowsNobodyOwns)
{
    // "6,己" has no class and "" is empty, so filter 0 counts 5 lines.
    const Lines classes{"1,甲,3", "2,乙,03", "3,丙,3班", "4,丁,三班", "5,戊,4", "6,己", ""};
    const struct {
        const char* what;
        Lines roster;
        std::vector<ReportRow> rows;
        const char* classFilter;
        int counted;
        Lines absent;
    } cases[] = {
        {"filter 0 counts every full line", classes, {}, "0", 5, {"甲", "乙", "丙", "丁", "戊"}},
        {"3, 03 and 3班 read as 3", classes, {}, "3", 3, {"甲", "乙", "丙"}},
        {"a class written as text", classes, {}, "三班", 1, {"丁"}},
        {"namesake graded under the other's number", {"1,王五,1", "2,王五,1"}, Rows({{"1", "王五"}}), "0", 2, {"王五"}},
        {"a row with no roster number is matched by name", {"1,张三,1", "2,李四,1"}, Rows({{"99", "张三"}}), "0", 2,
         {"李四"}},
        {"trailing blank or full-width letters", {"1,王五,1", "2,AB,1"}, Rows({{"98", "王五 "}, {"99", "ＡＢ"}}), "0", 2,
         {"王五", "AB"}},
        {"nobody absent", {"1,张三,1"}, Rows({{"1", "别名"}}), "0", 1, {}},
        {"a number a spreadsheet saved without its zeros", {"0469,张三,1", "0470,李四,1"}, Rows({{"469", ""}}), "0",
         2, {"李四"}},
    };
    for (const auto& c : cases) {
        const Attendance attendance = TakeAttendance(c.roster, c.rows, ClassFilter::FromText(c.classFilter), 4);
        EXPECT_EQ(attendance.counted, c.counted) << c.what;
        EXPECT_EQ(AbsentNames(attendance), c.absent) << c.what;
    }
}

TEST(AbsenceReport, CsvOnTheGoldenExam)
{
    // The roster has 4 students and 1004 has no graded row: 1/4 = 25.0%. A numeric class is listed
    // with 班 added.
    EXPECT_EQ(BuildAbsenceCsv(GoldenReport(), kGoldenRoster),
              golden::Gbk({"【2024年-3月-8号_初一_数学_缺考情况】", "共有学生【4】人，其中缺考【1】人，缺考率为【25.0%】。",
                           "缺考名单如下：", "【1004,赵六,2班】"}));
    EXPECT_EQ(ReportName("初一", ClassFilter::FromText("2"), kAbsenceReport), "初一2班缺考情况");

    const struct {
        Lines roster;
        const char* classFilter;
        Lines lines;
    } cases[] = {
        {{"1003,王五,2", "1005,孙七,2", "1006,周八,2"}, "2",
         {"【2024年-3月-8号_初一_数学_2班缺考情况】", "共有学生【3】人，其中缺考【2】人，缺考率为【66.7%】。", "缺考名单如下：",
          "【1005,孙七,2班】", "【1006,周八,2班】"}},
        {{"1001,张三,1", "1002,李四,1", "1003,王五,2"}, "0",
         {"【2024年-3月-8号_初一_数学_缺考情况】", "共有学生【3】人，其中缺考【0】人，缺考率为【0.0%】。", "缺考名单如下："}},
        {{"1001,张三,1", "1007,吴九,2"}, "3", {"【2024年-3月-8号_初一_数学_3班缺考情况】"}},  // nobody counted
        // A class written as text is named as it is written: never "初三(1)班班".
        {{"1001,张三,初三(1)班", "1005,孙七,初三(1)班", "1006,周八,初三(2)班"}, "初三(1)班",
         {"【2024年-3月-8号_初一_数学_初三(1)班缺考情况】", "共有学生【2】人，其中缺考【1】人，缺考率为【50.0%】。",
          "缺考名单如下：", "【1005,孙七,初三(1)班】"}},
        {{"1005,孙七,高二3", "1006,周八,高二3"}, "高二3",
         {"【2024年-3月-8号_初一_数学_高二3班缺考情况】", "共有学生【2】人，其中缺考【2】人，缺考率为【100.0%】。",
          "缺考名单如下：", "【1005,孙七,高二3班】", "【1006,周八,高二3班】"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildAbsenceCsv(GoldenReport(c.classFilter), c.roster), golden::Gbk(c.lines)) << c.lines[0];

    ReportInput empty = GoldenReport();
    empty.listing.rows.clear();
    // With no graded rows, everyone on the roster is absent.
    EXPECT_EQ(TakeAttendance({"1,甲,1", "2,乙,1", "3,丙,1"}, empty.listing.rows, ClassFilter(), 4).absent.size(), 3u);
    EXPECT_EQ(BuildAbsenceCsv(empty, {"1,甲,1"}),
              golden::Gbk({"【2024年-3月-8号_初一_数学_缺考情况】", "共有学生【1】人，其中缺考【1】人，缺考率为【100.0%】。",
                           "缺考名单如下：", "【1,甲,1班】"}));
}

TEST(AbsenceReport, WorkbookReadsBack)
{
    ScopedWorkDir dir;
    const std::optional<xlsx::Sheet> saved = SavedAndRead(BuildAbsenceSheet(GoldenReport(), kGoldenRoster));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "缺考信息报表");
    // The list has its own merged heading in A3, worded differently from the CSV's heading line.
    EXPECT_EQ(saved->merges, (Lines{"A1:F1", "A2:F2", "A3:F3"}));
    EXPECT_EQ(saved->rowHeights, (std::map<int, double>{{1, 25.0}, {2, 60.0}}));
    EXPECT_EQ(saved->text("A1"), "初一缺考情况");
    EXPECT_TRUE(saved->cells.at("A1").bold);
    EXPECT_EQ(saved->text("A2"), "共有学生【4】人，其中缺考【1】人，缺考率为【25.0%】。");
    // The summary is not wrapped, even though a chosen class ends it with a line break.
    EXPECT_FALSE(saved->cells.at("A2").wrap);
    EXPECT_EQ(saved->text("A3"), "名单如下：");
    EXPECT_EQ(saved->text("A4"), "【1004,赵六,2班】");
    // One absent student, so the list stops at A4.
    EXPECT_EQ(saved->cells.count("A5"), 0u);

    // A chosen class ends the summary with a line break; nobody counted leaves A2 empty.
    const Spreadsheet classTwo = BuildAbsenceSheet(GoldenReport("2"), kGoldenRoster);
    EXPECT_EQ(classTwo.text(1, 0), "共有学生【2】人，其中缺考【1】人，缺考率为【50.0%】。\n");
    const Spreadsheet nobody = BuildAbsenceSheet(GoldenReport("5"), kGoldenRoster);
    // Filter "5" counts nobody, so A2 is empty but the list heading is still written, with no
    // names after it.
    EXPECT_EQ(nobody.text(1, 0), "");
    EXPECT_EQ(nobody.text(2, 0), "名单如下：");
    EXPECT_EQ(nobody.texts().count({3, 0}), 0u);
}
