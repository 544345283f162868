// The report window's core: which lines each view lists, how the filter fields are read, and the list's sorts.
#include "GoldenExam.h"
#include "ReportFilterExchange.h"
#include "ResultListing.h"
#include "ResultView.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

// Exam numbers that compare equal as integers, class 3 written three ways, classes written as text, one
// starting with a year, a total of 59.5 and a line too short for most tests.
ResultFileContent ViewFile()
{
    // The title line ends in a comma, so it has a sixth, empty field after its one question
    // column. The 12 line's answer field is empty, and the 1005 line stops after its name, so
    // looking up a field past a line's end must give empty text.
    return golden::ParsedResultFile(golden::Gbk({
        "考号,姓名,班级,总分,第1题,",
        "1001,张三,3,85.5,A,",
        "1002,李四,3班,59.5,B,",
        "1003,王五,三班,60,C,",
        "0012,赵六,4,80.0,D,",
        "12,钱七,3,79.9,",
        "1006,周九,高二(3)班,70,A,",
        "1007,吴十,2023级1班,65,B,",
        "1005,孙八",
    }));
}

// Only builds the filter from its text. In the class view, "0" and "" both list every line, while
// "3" lists the lines whose class is 3 or 3班.
ClassFilter Class(std::string_view text) { return ClassFilter::FromText(text); }

// Column 0 of each listed row is its exam number; at() throws on a row with no fields rather than
// reading past it.
std::vector<std::string> Numbers(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> numbers;
    for (const auto& row : rows)
        numbers.push_back(row.at(0));
    return numbers;
}

// Parses a fresh copy of the file on each call, so no case sees state left by another. The line
// indices SelectLines returns point into file.rows and are mapped back to exam numbers in the
// order it gives them.
std::vector<std::string> Selected(ResultView view, const ReportFilters& filters)
{
    const ResultFileContent file = ViewFile();
    std::vector<std::string> numbers;
    for (const std::size_t line : SelectLines(view, filters, file.rows).lines)
        numbers.push_back(file.rows[line].examNumber());
    return numbers;
}

// Members go in declaration order: class, exam number, name, an empty grade choice, then the two
// score bounds, which default to 0.
ReportFilters Filters(std::string_view classFilter, std::string code, std::string name, int from = 0, int to = 0)
{
    return {Class(classFilter), std::move(code), std::move(name), "", from, to};
}

} // namespace

TEST(ResultView, EachViewListsTheLinesThatPassItsTest)
{
    using V = ResultView;
    using N = std::vector<std::string>;
    // Worked case for the score view with bounds 80 and 60: the totals 85.5 and 59.5 fall outside;
    // 60, 80.0, 79.9, 70 and 65 fall inside; 1005, which has no total, is not listed. Adding class
    // 3 leaves only 12, which is class 3 with a total of 79.9.
    const struct {
        V view;
        ReportFilters filters;
        N listed;
    } cases[] = {
        {V::Class, Filters("3", "", ""), N{"1001", "1002", "12"}},  // "3" and "3班", never "三班" nor "高二(3)班"
        {V::Class, Filters("3班", "", ""), N{"1001", "1002", "12"}},
        {V::Class, Filters("0", "", ""), N{"1001", "1002", "1003", "0012", "12", "1006", "1007", "1005"}},
        {V::Class, Filters("", "", ""), N{"1001", "1002", "1003", "0012", "12", "1006", "1007", "1005"}},
        // A class written as text is chosen as it is written.
        {V::Class, Filters("三班", "", ""), N{"1003"}},
        {V::Class, Filters(" 高二(3)班 ", "", ""), N{"1006"}},
        {V::Class, Filters("2023级1班", "", ""), N{"1007"}},
        {V::ExamNumber, Filters("0", "0012", ""), N{"0012"}},  // compared as text: "12" is another number
        {V::ExamNumber, Filters("0", "12", ""), N{"12"}},
        {V::Name, Filters("0", "", "王五"), N{"1003"}},
        {V::Name, Filters("0", "", "孙八"), N{"1005"}},
        {V::ScoreRange, Filters("0", "", "", 80, 60), N{"1003", "0012", "12", "1006", "1007"}},  // bounds in either order
        {V::ScoreRange, Filters("0", "", "", 60, 80), N{"1003", "0012", "12", "1006", "1007"}},
        {V::ScoreRange, Filters("0", "", "", 50, 59), N{"1002"}},  // 59.5 counts as 59
        {V::ScoreRange, Filters("0", "", "", 85, 85), N{"1001"}},
        {V::ScoreRange, Filters("3", "", "", 60, 80), N{"12"}},  // and only in the filter's class
        {V::ScoreRange, Filters("高二(3)班", "", "", 60, 80), N{"1006"}},
    };
    // One EXPECT covers every row of the table, so the streamed view number and class text name
    // the case that failed.
    for (const auto& c : cases)
        EXPECT_EQ(Selected(c.view, c.filters), c.listed) << static_cast<int>(c.view) << " " << c.filters.classFilter.text();
}

TEST(ResultView, AnEmptyExamNumberOrNameAsksOnceAndListsNothing)
{
    const ResultFileContent file = ViewFile();
    // Default filters leave the exam number empty, so the view asks for one and lists no lines.
    const ViewSelection code = SelectLines(ResultView::ExamNumber, {}, file.rows);
    EXPECT_EQ(code.prompt, "请输入考号");
    EXPECT_TRUE(code.lines.empty());
    EXPECT_EQ(SelectLines(ResultView::Name, {}, file.rows).prompt, "请输入学生姓名");

    // With a title but no data lines, neither view gives a prompt, so the prompt appears only when
    // there are lines to choose from.
    const ResultFileContent titleOnly = golden::ParsedResultFile(golden::Gbk({"考号,姓名,班级,总分,"}));
    EXPECT_EQ(SelectLines(ResultView::ExamNumber, {}, titleOnly.rows).prompt, "");
    EXPECT_EQ(SelectLines(ResultView::Name, {}, titleOnly.rows).prompt, "");
}

TEST(ResultView, EachViewClearsTheFiltersItDoesNotCombineWith)
{
    // Every filter is set, so each case shows which members its view keeps and which it resets.
    const ReportFilters all{Class("3"), "1001", "张三", "初一", 60, 80};
    // The class view keeps the class and clears exam number and name. The exam-number and name
    // views each reset the class to 0, which lists every class, and clear the other text. The
    // score view keeps class and name and clears only the exam number.
    const struct {
        ResultView view;
        ReportFilters after;
    } cases[] = {
        {ResultView::Class, {Class("3"), "", "", "初一", 60, 80}},
        {ResultView::ExamNumber, {Class("0"), "1001", "", "初一", 60, 80}},
        {ResultView::Name, {Class("0"), "", "张三", "初一", 60, 80}},
        {ResultView::ScoreRange, {Class("3"), "", "张三", "初一", 60, 80}},
    };
    for (const auto& c : cases) {
        ReportFilters filters = all;
        ResetFiltersFor(c.view, filters);
        // Only class, exam number and name are compared; the grade choice and bounds in each
        // expected value are not checked.
        EXPECT_EQ(std::tie(filters.classFilter, filters.codeFilter, filters.nameFilter),
                  std::tie(c.after.classFilter, c.after.codeFilter, c.after.nameFilter))
            << static_cast<int>(c.view);
    }
}

TEST(ReportFilterExchange, ReadingStopsAtTheFirstFieldThatFails)
{
    // One byte past the name limit, so the name field fails while every field before it is valid.
    const std::string kOverlongName(qmk::kMaxNameBytes + 1, 'x');
    const ReportFilters before{Class("5"), "old", "旧", "初二", 1, 2};
    const ReportFilterTexts good{"高二(3)班", "0012", "王五", "初一", "80", "60"};
    // Longer than the class limit, so reading fails at the first field and stores this text as the
    // class.
    const std::string kOverlongClass = "高一（12）班（物理化学生物方向）甲";
    const struct {
        const char* what;
        ReportFilterTexts texts;
        FilterField field;
        const char* message;
        ReportFilters after;
    } cases[] = {
        // A text too long is stored before the failure; nothing after it is read.
        {"class over a roster's longest", {kOverlongClass, "0012", "王五", "初一", "80", "60"}, FilterField::Class,
         "请填入不多于32个的字符。", {Class(kOverlongClass), "old", "旧", "初二", 1, 2}},
        {"13-byte number", {"3", "1234567890123", "王五", "初一", "80", "60"}, FilterField::ExamNumber,
         "请填入不多于12个的字符。", {Class("3"), "1234567890123", "旧", "初二", 1, 2}},
        {"name over a roster's longest", {"3", "0012", kOverlongName, "初一", "80", "60"}, FilterField::Name,
         "请填入不多于2048个的字符。", {Class("3"), "0012", kOverlongName, "初二", 1, 2}},
        // A text that is no integer leaves its member.
        {"empty bound", {"3", "0012", "王五", "初一", "", "60"}, FilterField::ScoreFrom, "请键入一个整数。",
         {Class("3"), "0012", "王五", "初一", 1, 2}},
        // A number out of range is stored before the failure.
        {"bound 1000", {"3", "0012", "王五", "初一", "80", "1000"}, FilterField::ScoreTo,
         "请填入一个在0和999之间的整数。", {Class("3"), "0012", "王五", "初一", 80, 1000}},
    };
    // Each case starts from the same old values, so what changed shows how far reading got. Fields
    // are read as class, exam number, name, grade, lower bound and upper bound, and every field
    // after the failing one keeps its old value.
    for (const auto& c : cases) {
        ReportFilters filters = before;
        // An empty optional means every field was read; a filled one names the field that failed
        // and the message to show.
        const std::optional<FilterFailure> failure = ReadReportFilters(c.texts, filters);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->field, c.field) << c.what;
        EXPECT_EQ(failure->text, c.message) << c.what;
        EXPECT_EQ(std::tie(filters.classFilter, filters.codeFilter, filters.nameFilter, filters.gradeChoice,
                           filters.scoreFrom, filters.scoreTo),
                  std::tie(c.after.classFilter, c.after.codeFilter, c.after.nameFilter, c.after.gradeChoice,
                           c.after.scoreFrom, c.after.scoreTo))
            << c.what;
    }

    ReportFilters filters = before;
    // The bounds are stored as typed, 80 then 60, and are not put in order; the score view accepts
    // them either way round.
    EXPECT_FALSE(ReadReportFilters(good, filters));
    EXPECT_EQ(std::tie(filters.classFilter, filters.codeFilter, filters.scoreFrom, filters.scoreTo),
              std::make_tuple(Class("高二(3)班"), std::string("0012"), 80, 60));
}

// The choice matches as a prefix and the first item in list order wins. "初" picks 初一 at index 1
// ahead of 初一2 and 初二. An empty choice picks nothing, although every item begins with it.
TEST(ReportFilterExchange, TheGradeBoxShowsTheFirstItemBeginningWithTheChoice)
{
    const std::vector<std::string> items{"Grade7", "初一", "初一2", "初二"};
    EXPECT_EQ(GradeItemFor(items, "gRADE"), 0);  // Latin letters in any case
    EXPECT_EQ(GradeItemFor(items, "初一"), 1);
    EXPECT_EQ(GradeItemFor(items, "初"), 1);
    EXPECT_EQ(GradeItemFor(items, ""), std::nullopt);
    EXPECT_EQ(GradeItemFor(items, "高一"), std::nullopt);
}

TEST(ResultListing, RowsFollowTheListedColumns)
{
    ResultListing listing;
    // The title's trailing comma gives a sixth, empty column. The first data line's seventh field
    // has no column and is dropped, and the short line is padded with empty cells up to six.
    listing.show(golden::ParsedResultFile(golden::Gbk({"考号,姓名,班级,总分,第1题,", "1001,张三,1,9.0,A,x,dropped", "1002,李四"})));
    EXPECT_EQ(listing.columns(), (std::vector<std::string>{"考号", "姓名", "班级", "总分", "第1题", ""}));
    EXPECT_EQ(listing.rows(), (std::vector<std::vector<std::string>>{{"1001", "张三", "1", "9.0", "A", "x"},
                                                                     {"1002", "李四", "", "", "", ""}}));

    // A view of a file with more question columns keeps the columns listed.
    ReportFilters filters;
    // The class view with default filters. This file has more question columns than the six
    // listed, so its rows are cut to those columns, and the first row's sixth cell holds its
    // second question's answer.
    listing.showView(ResultView::Class, filters, golden::ParsedResultFile(golden::Gbk(golden::kResultFileLines)));
    EXPECT_EQ(listing.columns().size(), 6u);
    EXPECT_EQ(listing.rows().front(), (std::vector<std::string>{"1003", "王五", "2", "2.0", "A", "【BC】"}));
}

// Classes written as text sort as written, so the students of each class stand together.
TEST(ResultListing, SortingByClassGroupsClassesWrittenAsText)
{
    ResultListing listing;
    listing.show(golden::ParsedResultFile(golden::Gbk({
        "考号,姓名,班级,总分,",
        "0001,甲,高二(3)班,85.5,",
        "0002,乙,高二(1)班,85.25,",
        "0003,丙,高二(3)班,100,",
        "0004,丁,高二(1)班,90,",
    })));
    listing.sortByHeader(2);
    EXPECT_EQ(Numbers(listing.rows()), (std::vector<std::string>{"0002", "0004", "0001", "0003"}));
}

TEST(ResultListing, HeaderClicksToggleOneColumnAndButtonsAlwaysReverse)
{
    ResultListing listing;
    listing.show(golden::ParsedResultFile(golden::Gbk({
        "考号,姓名,班级,总分,",
        "0012,甲,2,85.5,",
        "9,乙,10,85.25,",
        "12,丙,2班,100,",
    })));
    using N = std::vector<std::string>;
    enum Press { Header, Button };
    // Each step is one press, followed by the expected exam-number order and sort state. The steps
    // run in turn on the same listing, so each starts from the order the step before it left.
    const struct {
        Press press;
        int column;
        N order;
        bool ascending;
    } steps[] = {
        {Header, 3, N{"9", "0012", "12"}, true},   // totals as real numbers
        {Header, 3, N{"12", "0012", "9"}, false},  // the same column again
        {Header, 0, N{"9", "12", "0012"}, true},   // "12" and "0012" are equal and keep their order
        {Header, 1, N{"9", "12", "0012"}, true},   // names do not sort
        {Button, 2, N{"9", "12", "0012"}, false},  // classes 10, 2班, 2: descending
        {Button, 3, N{"9", "0012", "12"}, true},   // a button reverses whatever was sorted before
        {Button, 3, N{"12", "0012", "9"}, false},
    };
    // This listing has never shown a file, so the check reads only the sort state that a first
    // button press sets.
    ResultListing fresh;
    fresh.sortByButton(3);
    EXPECT_FALSE(fresh.sortState().ascending);  // the first press of a button after opening sorts descending
    // Worked step: a header press on exam numbers compares 12 and 0012 as the same integer, so
    // they keep the order the descending total sort gave them. Pressing the header of the column
    // already sorted flips the direction, while a button press sets the direction opposite to the
    // last one, whatever column that was.
    for (const auto& step : steps) {
        if (step.press == Header)
            listing.sortByHeader(step.column);
        else
            listing.sortByButton(step.column);
        EXPECT_EQ(Numbers(listing.rows()), step.order) << step.column;
        // The column is recorded even for names, which leave the order unchanged.
        EXPECT_EQ(listing.sortState().column, step.column);
        EXPECT_EQ(listing.sortState().ascending, step.ascending) << step.column;
    }
}
