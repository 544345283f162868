// The correction window's core: the list with its filter and hidden rows, the save, the key load, the
// sheet shown and the order in which a run shows rows.
#include "CheckedPicture.h"
#include "CorrectionFiles.h"
#include "CorrectionList.h"
#include "CorrectionRun.h"
#include "CorrectionSheet.h"
#include "Gbk.h"
#include "GoldenExam.h"
#include "QMKApp.h"
#include "ReportInput.h"
#include "ResultFile.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

namespace {

using namespace qmk;

const char* const kGrade = "初一";

// GBK lines with CR LF; "\xFF\xFE" stands in the name of 1005, bytes that are no GBK at all.
std::string ResultBytes(bool withMissed = true)
{
    std::string bytes = ToGbk("考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,\r\n"
                              "1001,张三,1,10.0,A,B,C,D,AB,\r\n"
                              "1002,李四,2,9.0,A,B,C,D,(A),\r\n"
                              "1003,王五,1,8.0,A,B,C,D,【ABC】,\r\n");
    if (withMissed)
        bytes += ToGbk("1004,赵六,2,6.0,【漏选】,B,C,D,AB,\r\n");
    return bytes + "1005,\xFF\xFE,1,10.0,A,B,C,D,AB,\r\n";
}

std::string Line(const char* utf8)
{
    return ToGbk(utf8) + "\r\n";
}

} // namespace

TEST(CorrectionList, WithoutTheFilterEveryRowIsListedAndSavedByteForByte)
{
    const CorrectionList list(golden::ParsedResultFile(ResultBytes()), false);
    EXPECT_EQ(list.columnCount(), 10);  // the empty title after the last comma is a column
    EXPECT_EQ(list.title(9), "");
    EXPECT_EQ(list.questionColumnCount(), 5);
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.cell(3, CorrectionList::kFirstQuestion), "【漏选】");
    EXPECT_EQ(list.cell(4, CorrectionList::kExamNumber), "1005");
    EXPECT_EQ(list.fileBytes(), ResultBytes());
}

TEST(CorrectionList, TheFilterListsMissedRowsAndTheSaveKeepsTheOthersAsReadAfterThem)
{
    const CorrectionList filtered(golden::ParsedResultFile(ResultBytes()), true);
    ASSERT_EQ(filtered.rowCount(), 1);
    EXPECT_EQ(filtered.cell(0, CorrectionList::kName), "赵六");
    EXPECT_EQ(filtered.hiddenRowCount(), 4);  // correct, partial and wrong answers alike
    const std::string hidden = ResultBytes(false).substr(Line("考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,").size());
    EXPECT_EQ(filtered.fileBytes(),
              Line("考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,") + Line("1004,赵六,2,6.0,【漏选】,B,C,D,AB,")
                  + hidden);

    const CorrectionList none(golden::ParsedResultFile(ResultBytes(false)), true);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(none.fileBytes(), ResultBytes(false));
}

TEST(CorrectionList, ACorrectionChangesTheTotalAndTheKeysQuestionsAndKeepsEveryColumn)
{
    CorrectionList list(golden::ParsedResultFile(ResultBytes()), false);
    list.placeScore(0, RowScore{"4.0", {"【漏选】", "B", "C"}});  // a key of three questions
    list.placeScore(4, RowScore{"8.0", {"【B】", "B", "C"}});
    const std::string saved = list.fileBytes();
    EXPECT_EQ(saved.substr(0, Line("考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,").size()),
              Line("考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,"));
    EXPECT_NE(saved.find(Line("1001,张三,1,4.0,【漏选】,B,C,D,AB,")), std::string::npos);
    EXPECT_NE(saved.find("1005,\xFF\xFE,1,8.0," + ToGbk("【B】") + ",B,C,D,AB,\r\n"), std::string::npos);
}

// Columns a teacher adds after the questions in a spreadsheet are listed and written back as they were:
// no question of a longer key is scored into them, and the reports count no question in them.
TEST(CorrectionList, ColumnsATeacherAddedAfterTheQuestionsAreKeptAndNeverScored)
{
    const std::string title = "考号,姓名,班级,总分,第1题,第2题,主观题,总成绩,排名";
    const ResultFileContent file = golden::ParsedResultFile(Line(title.c_str()) + Line("1001,张三,1,2.0,A,B,30,32.0,1"));
    EXPECT_EQ(file.questionColumnCount(), 2);
    CorrectionList list(file, false);
    EXPECT_EQ(list.questionColumnCount(), 2);
    list.placeScore(0, RowScore{"4.0", {"【C】", "D", "E", "F"}});  // a key of four questions
    EXPECT_EQ(list.fileBytes(), Line((title + ",").c_str()) + Line("1001,张三,1,4.0,【C】,D,30,32.0,1,"));

    const std::vector<std::string> titles = file.title.fields;
    const ReportInput input = ReportInputOf(kGrade, "数学", ClassFilter(), golden::kDate, titles, {file.rows[0].fields}, {});
    EXPECT_EQ(input.listing.questionTitles, (std::vector<std::string>{"第1题", "第2题"}));
}

TEST(CorrectionList, ShortRowsGetEmptyCellsLongRowsLoseTheirExtraFieldsAndAnEmptyFileHasNoColumns)
{
    const CorrectionList list(golden::ParsedResultFile(ToGbk("考号,姓名,班级,总分,第1题,\r\n7,甲\r\n8,乙,1,2.0,A,x,y\r\n")), false);
    EXPECT_EQ(list.cell(0, CorrectionList::kTotal), "");
    EXPECT_EQ(list.cell(1, 5), "x");  // listed under the empty title, never saved
    EXPECT_EQ(list.cell(1, 6), "");   // "y" lies past the last column
    EXPECT_EQ(list.fileBytes(), Line("考号,姓名,班级,总分,第1题,") + Line("7,甲,,,,") + Line("8,乙,1,2.0,A,"));

    const CorrectionList empty(golden::ParsedResultFile(""), true);
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.fileBytes(), Line("考号,姓名,班级,总分,"));
}

TEST(CorrectionFiles, LoadAndSaveNameTheFileThatFailedAndASaveIsWholeOrNothing)
{
    ScopedWorkDir dir;
    EXPECT_EQ(LoadCorrectionList(kGrade, false).failure, "没有找到 data/初一/result.csv。");
    dir.write("x/result.csv", ResultBytes());
    EXPECT_EQ(LoadCorrectionList("../x", false).failure, "没有找到 data/../x/result.csv。");  // never leaves data/
    std::filesystem::create_directories("data/初一");

    dir.write("data/初一/result.csv", ResultBytes());
    CorrectionListLoad load = LoadCorrectionList(kGrade, false);
    ASSERT_FALSE(load.failure);
    load.list.placeScore(1, RowScore{"1.0", {"A"}});
    std::filesystem::create_directories("data/初一/result.csv.tmp");  // no temporary file can be written
    const std::optional<FileFailure> failed = SaveCorrectionList(load.list, kGrade);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Text(), "拒绝访问 data/初一/result.csv。");
    EXPECT_EQ(ReadFileBytes("data/初一/result.csv"), ResultBytes());  // the old file stays whole

    std::filesystem::remove("data/初一/result.csv.tmp");
    EXPECT_FALSE(SaveCorrectionList(load.list, kGrade));
    EXPECT_NE(ReadFileBytes("data/初一/result.csv")->find(Line("1002,李四,2,1.0,A,B,C,D,(A),")), std::string::npos);
}

TEST(CorrectionFiles, TheKeyIsLoadedWholeOrNotAtAll)
{
    ScopedWorkDir dir;
    CQMKApp key;
    key.m_nQuestionCount = 5;
    for (int slot = 1; slot <= 5; ++slot) {
        key.m_nItemNo[slot] = slot;
        key.m_strAnswer[slot] = "earlier";
    }
    std::filesystem::create_directories("data/初一");
    EXPECT_EQ(LoadCorrectionKey(kGrade, key), "没有找到 data/初一/LastExamKeys.csv。");
    EXPECT_EQ(key.m_nQuestionCount, 5);
    EXPECT_EQ(key.m_strAnswer[1], "earlier");

    dir.write("data/初一/LastExamKeys.csv", ToGbk("2024年-3月-8号,初一,数学\r\n"
                                                   "12,A,单选,2.0\r\n"
                                                   "13,BCD,多选,4.0,允许漏选,1.5\r\n"
                                                   "14,C,单选,2.0,x\r\n"));
    EXPECT_FALSE(LoadCorrectionKey(kGrade, key));
    EXPECT_EQ(key.m_nQuestionCount, 3);
    EXPECT_EQ(key.m_nItemNo[1], 12);  // the item number is field 0, not the slot
    EXPECT_EQ(key.m_strJudgeMode[2], "允许漏选");
    EXPECT_EQ(key.m_fPartialScore[2], 1.5f);
    EXPECT_EQ(key.m_strAnswer[3], "earlier");  // five fields: the slot keeps what it held
    EXPECT_EQ(key.m_nItemNo[3], 3);
}

namespace {

// The sheet of 1001 on its picture as the correction window decodes it, its row saved with `answerCells`.
CorrectionSheet::Load OpenSheet(const CQMKApp& key, const std::vector<std::string>& answerCells = {})
{
    return CorrectionSheet::Open(kGrade, "1001", LoadCheckedPicture("data/初一/bmps/1001.bmp", cv::IMREAD_COLOR).image,
                                 key, answerCells);
}

} // namespace

TEST(CorrectionSheet, OpensPictureAndMarksAndAClickRescoresTheSheet)
{
    ScopedWorkDir dir;
    CQMKApp key;
    key.m_nQuestionCount = 1;
    golden::SetSlot(key, 1, 1, "A", "单选", 2.0f, "", 0.0f);
    std::filesystem::create_directories("data/初一/bmps");
    EXPECT_TRUE(OpenSheet(key).pictureMissing);
    dir.write("data/初一/bmps/1001.bmp", "not a picture");
    EXPECT_TRUE(OpenSheet(key).pictureMissing);
    ASSERT_TRUE(cv::imwrite("data/初一/bmps/1001.bmp", cv::Mat(40, 60, CV_8UC3, cv::Scalar::all(255))));
    const CorrectionSheet::Load noMarks = OpenSheet(key);
    ASSERT_TRUE(noMarks.markFileFailure);
    EXPECT_EQ(noMarks.markFileFailure, "没有找到 data/初一/bmps/1001.qmk。");

    dir.write("data/初一/bmps/1001.qmk", "11,1,10,10,20,20,1\r\r\n12,2,30,10,40,20,0\r\r\n");
    CorrectionSheet::Load load = OpenSheet(key);
    ASSERT_TRUE(load.sheet);
    CorrectionSheet& sheet = *load.sheet;
    EXPECT_FALSE(sheet.click(30, 15, key));  // on a border
    EXPECT_FALSE(sheet.click(25, 15, key));  // between cells
    const std::optional<RowScore> wrong = sheet.click(35, 15, key);
    EXPECT_EQ(wrong->cells, std::vector<std::string>{"【AB】"});
    EXPECT_EQ(wrong->total, "0.0");
    const std::optional<RowScore> restored = sheet.click(35, 15, key);  // the same cell again
    EXPECT_EQ(restored->cells, std::vector<std::string>{"A"});
    EXPECT_EQ(restored->total, "2.0");
    EXPECT_EQ(sheet.workPicture().at<cv::Vec3b>(10, 35), cv::Vec3b(204, 204, 204));  // the grey frame on top
    EXPECT_EQ(sheet.click(15, 15, key)->cells, std::vector<std::string>{"【漏选】"});
    ASSERT_TRUE(sheet.click(35, 15, key));
    EXPECT_EQ(sheet.workPicture().at<cv::Vec3b>(10, 15), cv::Vec3b(204, 204, 204));
    EXPECT_EQ(sheet.workPicture().at<cv::Vec3b>(10, 35), cv::Vec3b(0, 0, 255));
    ASSERT_TRUE(sheet.savePicture());
    EXPECT_EQ(cv::imread("data/初一/bmps/1001.bmp").at<cv::Vec3b>(10, 35), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(ReadMarkFile("data/初一/bmps/1001.qmk")->at(0).bFilled, true);  // the mark file is never written
}

// Corrections go into the row and result.csv, never into the mark file: a sheet opened again starts from
// its row as saved, every cell turned and outlined as the clicks that turned it did. A question whose
// cell is empty or names an option the sheet lacks keeps the marks as read.
TEST(CorrectionSheet, OpensWithTheCorrectionsItsRowWasSavedWith)
{
    ScopedWorkDir dir;
    CQMKApp key;
    key.m_nQuestionCount = 2;
    golden::SetSlot(key, 1, 1, "A", "单选", 2.0f, "", 0.0f);
    golden::SetSlot(key, 2, 2, "AC", "多选", 4.0f, "允许漏选", 2.0f);
    std::filesystem::create_directories("data/初一/bmps");
    ASSERT_TRUE(cv::imwrite("data/初一/bmps/1001.bmp", cv::Mat(60, 100, CV_8UC3, cv::Scalar::all(255))));
    // As read: 1A filled, 1B not; 2A not, 2C filled.
    dir.write("data/初一/bmps/1001.qmk", "11,1,10,10,20,20,1\r\r\n12,2,30,10,40,20,0\r\r\n"
                                        "21,1,10,30,20,40,0\r\r\n23,3,50,30,60,40,1\r\r\n");
    using Filled = std::vector<bool>;
    const cv::Vec3b white(255, 255, 255), red(0, 0, 255), grey(204, 204, 204);
    const struct {
        std::vector<std::string> savedCells;
        Filled filled;                   // 1A, 1B, 2A, 2C
        std::vector<cv::Vec3b> topEdge;  // of each cell on the picture
    } cases[] = {
        {{"A", "(C)"}, {true, false, false, true}, {white, white, white, white}},
        {{"【B】", "AC"}, {false, true, true, true}, {grey, red, red, white}},
        {{"【漏选】", "(C)"}, {false, false, false, true}, {grey, white, white, white}},
        {{"【AE】", ""}, {true, false, false, true}, {white, white, white, white}},  // no E on the sheet
        {{}, {true, false, false, true}, {white, white, white, white}},              // a shorter row
    };
    for (const auto& c : cases) {
        CorrectionSheet::Load load = OpenSheet(key, c.savedCells);
        ASSERT_TRUE(load.sheet);
        Filled filled;
        std::vector<cv::Vec3b> edges;
        for (const CorrectionMark& cell : load.sheet->marks()) {
            filled.push_back(cell.bFilled);
            edges.push_back(load.sheet->workPicture().at<cv::Vec3b>(cell.y1, (cell.x1 + cell.x2) / 2));
        }
        EXPECT_EQ(filled, c.filled) << testing::PrintToString(c.savedCells);
        EXPECT_EQ(edges, c.topEdge) << testing::PrintToString(c.savedCells);
    }
    // A second correction changes only what it touches: 2C cleared on top of the saved 1B and 2A.
    CorrectionSheet sheet = *OpenSheet(key, {"【B】", "AC"}).sheet;
    const std::optional<RowScore> score = sheet.click(55, 35, key);
    EXPECT_EQ(score->cells, (std::vector<std::string>{"【B】", "(A)"}));
    EXPECT_EQ(score->total, "2.0");
    EXPECT_TRUE(ReadMarkFile("data/初一/bmps/1001.qmk")->at(0).bFilled);  // still as read
}

TEST(CorrectionRun, RowsFollowTheModeTheSelectionAndHowEachSheetWasLeft)
{
    struct Case {
        const char* what;
        CorrectionMode mode;
        std::optional<int> selected;
        std::map<int, SheetLeft> leaving;  // how row r is left; Enter otherwise
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"continuous from row 3", CorrectionMode::Continuous, 3, {}, {3, 4, 5, 6, 7, 8, 9}},
        {"continuous without selection", CorrectionMode::Continuous, std::nullopt, {{2, SheetLeft::Stop}}, {0, 1, 2}},
        {"missing picture ends the run", CorrectionMode::Continuous, 3, {{5, SheetLeft::NotShown}}, {3, 4, 5}},
        {"closed window ends the run", CorrectionMode::Continuous, 0, {{1, SheetLeft::Closed}}, {0, 1}},
        {"single without selection", CorrectionMode::Single, std::nullopt, {}, {0}},
        {"single, Esc", CorrectionMode::Single, 4, {{4, SheetLeft::Stop}}, {4}},
        {"past the last row", CorrectionMode::Single, 10, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        RunCorrection(c.mode, c.selected, [] { return 10; }, [&](int row) {
            shown.push_back(row);
            const auto left = c.leaving.find(row);
            return left == c.leaving.end() ? SheetLeft::Next : left->second;
        });
        EXPECT_EQ(shown, c.shown) << c.what;
    }

    // Rows removed under a run: the count is asked again before each row.
    int rows = 10;
    std::vector<int> shown;
    RunCorrection(CorrectionMode::Continuous, 3, [&] { return rows; }, [&](int row) {
        shown.push_back(row);
        rows = 5;
        return SheetLeft::Next;
    });
    EXPECT_EQ(shown, (std::vector<int>{3, 4}));
}
