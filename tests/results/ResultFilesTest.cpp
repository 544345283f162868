// Saving: the three result files byte for byte, their edge cases, and saves that must change nothing.
#include "GoldenExam.h"
#include "GradingResultsSave.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

// Named from the save's date text, grade and subject.
const char* const kDatedFile = "data/初一/2024年-3月-8号_初一_数学.csv";
const char* const kResultFile = "data/初一/result.csv";
const char* const kKeyFile = "data/初一/LastExamKeys.csv";
const char* const kStars = "★★★★★★★★★★★★★★★★★★★";

// Only the key is set here. Each test creates the folders it needs, because a missing grade folder
// makes the save fail.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { golden::SetKey(app); }

    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(SaveTest, WritesTheThreeFilesByteForByte)
{
    // The grade's folder must exist, and bmps is the fourth entry the final count expects beside
    // the three files.
    std::filesystem::create_directories("data/初一/bmps");
    const SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);

    ASSERT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(outcome.datedScoreFile, kDatedFile);
    // Rows come in the table's order. 【】 marks a wrong answer, () a partial one and 【漏选】 an
    // unanswered one.
    EXPECT_EQ(golden::Bytes(kResultFile), golden::Gbk({
                                              "考号,姓名,班级,总分,第1题,第2题,第3题,",
                                              "1003,王五,2,2.0,A,【BC】,【漏选】,",
                                              "1002,李四,1,6.0,【B】,BCD,(A),",
                                              "1001,张三,1,10.0,A,BCD,AC,",
                                          }));
    // A single-choice line has four fields; multiple-choice lines add the judge mode and partial
    // score.
    EXPECT_EQ(golden::Bytes(kKeyFile), golden::Gbk({
                                           "2024年-3月-8号,初一,数学",
                                           "1,A,单选,2.0",
                                           "2,BCD,多选,4.0,严格判断,0.0",
                                           "3,AC,多选,4.0,允许漏选,2.0",
                                       }));
    // Worked numbers: the average is (2.0 + 6.0 + 10.0) / 3 = 6.00. Question 3 is full only for
    // 1001, 1 of 3 = 33.3%, because 1002's partial (A) does not count.
    EXPECT_EQ(golden::Bytes(kDatedFile), golden::Gbk({
                                             "2024年-3月-8号_初一_数学",
                                             "",
                                             "考号,姓名,班级,得分",
                                             "1003,王五,2,2.0",
                                             "1002,李四,1,6.0",
                                             "1001,张三,1,10.0",
                                             kStars,
                                             "这次考试的年级平均分是：6.00",
                                             kStars,
                                             "第1题的正答率为：66.7%。",
                                             "第2题的正答率为：66.7%。",
                                             "第3题的正答率为：33.3%。",
                                         }));
    // bmps and the three files make four entries, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data/初一"), {}), 4);  // no staging left over
}

TEST_F(SaveTest, AverageOfHalvesAndEmptyKeyOrList)
{
    std::filesystem::create_directories("data/初一");
    // Each score is read as a double and added to a single-precision sum; the second list's exact
    // average, 49.075, lies on a tie that a sum of scores first rounded to single precision prints as 49.07.
    const struct {
        std::vector<const char*> scores;
        const char* average;
    } averages[] = {
        {{"12.5", "7.5", "10.0"}, "10.00"},
        {{"20.9", "88.9", "73.6", "12.9"}, "49.08"},
    };
    // The first list sums exactly to 30.0, giving 10.00. Each list overwrites the same dated file,
    // which is read back after each save.
    for (const auto& c : averages) {
        std::vector<std::vector<std::string>> rows;
        for (const char* score : c.scores)
            rows.push_back({"1", "1", "a", "1", score});
        ASSERT_TRUE(SaveGradingResults(golden::Table(app, rows), app, golden::kDate).saved);
        const auto lines = qmk::ReadGbkLines(kDatedFile);
        // The title, empty line and header take indexes 0 to 2, the score lines follow, then the
        // star line. For three scores the average sits at index 7.
        const std::size_t averageLine = 3 + c.scores.size() + 1;
        ASSERT_TRUE(lines && lines->size() > averageLine);
        EXPECT_EQ((*lines)[averageLine], std::string("这次考试的年级平均分是：") + c.average);
    }
    // With no questions, the result file has no question columns and the key file holds only its
    // first line.
    app.m_nQuestionCount = 0;
    {
        const ResultTable table = golden::Table(app, {{"1", "1001", "张三", "1", "0.0"}});
        ASSERT_TRUE(SaveGradingResults(table, app, golden::kDate).saved);
        EXPECT_EQ(golden::Bytes(kResultFile), golden::Gbk({"考号,姓名,班级,总分,", "1001,张三,1,0.0,"}));
        EXPECT_EQ(golden::Bytes(kKeyFile), golden::Gbk({"2024年-3月-8号,初一,数学"}));
    }
    {
        // An empty table still saves: its average prints as 0.00, and no per-question lines
        // follow.
        ASSERT_TRUE(SaveGradingResults(golden::Table(app, {}), app, golden::kDate).saved);
        EXPECT_EQ(golden::Bytes(kResultFile), golden::Gbk({"考号,姓名,班级,总分,"}));
        EXPECT_EQ(golden::Bytes(kDatedFile),
                  golden::Gbk({"2024年-3月-8号_初一_数学", "", "考号,姓名,班级,得分", kStars,
                               "这次考试的年级平均分是：0.00", kStars}));
    }
}

TEST_F(SaveTest, AFileThatCannotBeWrittenLeavesEveryOldFile)
{
    // The grade's folder is missing: nothing is created, the save is not reported as done.
    {
        // This test has created no folder yet, so the save fails on the dated file's path.
        const SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);
        EXPECT_FALSE(outcome.saved);
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(outcome.failure->Text(), std::string(kDatedFile) + " 中包含无效的路径。");
        EXPECT_FALSE(std::filesystem::exists("data"));
    }
    // result.csv cannot be replaced: the dated file and the key file keep the last save's contents.
    dir.write(kDatedFile, "old dated");
    dir.write(kKeyFile, "old key");
    // A directory where result.csv should be means that file cannot be replaced. The two old files
    // keep their contents, so neither was replaced before the failure.
    std::filesystem::create_directories(kResultFile);
    {
        const SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);
        EXPECT_FALSE(outcome.saved);
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(outcome.failure->path, kResultFile);
        EXPECT_EQ(golden::Bytes(kDatedFile), "old dated");
        EXPECT_EQ(golden::Bytes(kKeyFile), "old key");
        // Three entries remain, the two old files and the directory, so no temporary file is left.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data/初一"), {}), 3);
    }
    // Grade and subject names that would leave the grade's folder are refused.
    for (const auto& [grade, subject] : {std::pair{"初一", "a/b"}, std::pair{"../初一", "数学"}, std::pair{"", "数学"}}) {
        // A slash in the subject, a parent step in the grade and an empty grade each end without a
        // saved result.
        app.m_strGrade = grade;
        app.m_strSubject = subject;
        const SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);
        EXPECT_FALSE(outcome.saved) << grade << " " << subject;
        EXPECT_TRUE(outcome.failure) << grade << " " << subject;
    }
    // The refused saves add nothing to the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data/初一"), {}), 3);
}
