// The grade's saved results as a grading window finds them: of this exam, of another, or unreadable; the
// saved rows a save keeps, and what its message says.
#include "GoldenExam.h"
#include "GradingResultsSave.h"
#include "SavedExamResults.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <functional>

using qmk::SavedExamResults;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class SavedExamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        golden::SetKey(app);
        std::filesystem::create_directories("data/初一/bmps");
    }

    // The golden exam saved as an earlier batch left it.
    void SaveEarlierBatch() { ASSERT_TRUE(SaveGradingResults(golden::Table(app), app, golden::kDate).saved); }

    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(SavedExamTest, TheSameSubjectAndKeyListTheSavedRowsInFileOrder)
{
    EXPECT_EQ(qmk::ReadSavedExamResults(app).kind, SavedExamResults::Kind::None);
    dir.write("data/初一/result.csv", golden::Gbk({"考号,姓名,班级,总分,第1题,第2题,第3题,"}));
    EXPECT_EQ(qmk::ReadSavedExamResults(app).kind, SavedExamResults::Kind::None);  // nothing to lose

    SaveEarlierBatch();
    const SavedExamResults saved = qmk::ReadSavedExamResults(app);
    ASSERT_EQ(saved.kind, SavedExamResults::Kind::ThisExam);
    EXPECT_FALSE(saved.asksBeforeReplacing());
    EXPECT_EQ(saved.rows, (Rows{{"", "1003", "王五", "2", "2.0", "A", "【BC】", "【漏选】"},
                                {"", "1002", "李四", "1", "6.0", "【B】", "BCD", "(A)"},
                                {"", "1001", "张三", "1", "10.0", "A", "BCD", "AC"}}));
}

// What makes the saved rows another exam's: the subject, any field of a key line, the question count,
// or a key file that is gone. A result.csv refused as no grade's results is a file of unknown content.
TEST_F(SavedExamTest, AnotherSubjectKeyOrAFileThatCannotBeReadIsAskedAboutBeforeItIsReplaced)
{
    const struct {
        const char* change;
        std::function<void(CQMKApp&)> apply;
    } cases[] = {
        {"subject", [](CQMKApp& exam) { exam.m_strSubject = "语文"; }},
        {"answer", [](CQMKApp& exam) { exam.m_strAnswer[2] = "BC"; }},
        {"score", [](CQMKApp& exam) { exam.m_fScore[1] = 3.0f; }},
        {"partial score", [](CQMKApp& exam) { exam.m_fPartialScore[3] = 1.0f; }},
        {"question added", [](CQMKApp& exam) {
             golden::SetSlot(exam, 4, 4, "D", "单选", 2.0f, "", 0.0f);
             exam.m_nQuestionCount = 4;
         }},
    };
    SaveEarlierBatch();
    for (const auto& c : cases) {
        CQMKApp exam;
        golden::SetKey(exam);
        c.apply(exam);
        const SavedExamResults saved = qmk::ReadSavedExamResults(exam);
        EXPECT_EQ(saved.kind, SavedExamResults::Kind::OtherExam) << c.change;
        EXPECT_TRUE(saved.rows.empty()) << c.change;
    }
    app.m_strSubject = "语文";
    const SavedExamResults other = qmk::ReadSavedExamResults(app);
    EXPECT_EQ(other.replaceQuestion(),
              "本年级保存的是另一次考试（2024年-3月-8号 数学）的3条阅卷记录，与本次考试的科目或标准答案不同。\n"
              "保存本次阅卷结果将替换result.csv中的这些记录，那次考试按日期保存的成绩文件仍然保留。是否替换？");
    EXPECT_EQ(other.openingNote(), "◆本年级保存的是另一次考试（2024年-3月-8号 数学）的阅卷记录，保存时将询问是否替换\r\n");

    app.m_strSubject = "数学";
    std::filesystem::remove("data/初一/LastExamKeys.csv");
    EXPECT_EQ(qmk::ReadSavedExamResults(app).kind, SavedExamResults::Kind::OtherExam);

    dir.write("data/初一/result.csv", golden::Gbk({"考号,姓名,班级,总分," + std::string(300, ',')}));
    const SavedExamResults unreadable = qmk::ReadSavedExamResults(app);
    EXPECT_EQ(unreadable.kind, SavedExamResults::Kind::Unreadable);
    EXPECT_TRUE(unreadable.asksBeforeReplacing());
    EXPECT_TRUE(unreadable.about.starts_with("data/初一/result.csv：")) << unreadable.about;
    EXPECT_EQ(unreadable.openingNote(), "◆此前保存的阅卷结果无法读取：" + unreadable.about + "；保存时将询问是否替换\r\n");
    EXPECT_EQ(unreadable.replaceQuestion(), unreadable.about + "\n保存本次阅卷结果将替换该文件。是否替换？");
}

// A student graded again is listed under the same number and replaces the saved row; numbers the list
// lacks are kept unless the teacher deleted their row, and rows sharing a number ("XXXX" of 忽略考号) are
// kept as many times as the list lacks them.
TEST_F(SavedExamTest, ASaveKeepsTheSavedRowsNoListedRowStandsFor)
{
    SavedExamResults saved;
    saved.kind = SavedExamResults::Kind::ThisExam;
    saved.rows = {{"", "1003", "王五", "2", "2.0"},
                  {"", "XXXX", "", "", "4.0"},
                  {"", "1002", "李四", "1", "6.0"},
                  {"", "XXXX", "", "", "6.0"},
                  {"", "1001", "张三", "1", "10.0"}};
    const ResultTable listed = golden::Table(app, {{"2", "1002", "李四", "1", "8.0"}, {"1", "XXXX", "", "", "9.0"}});
    EXPECT_EQ(qmk::SavedRowsNotListed(saved, listed.examNumbers()), (Rows{{"", "1003", "王五", "2", "2.0"},
                                                                          {"", "XXXX", "", "", "6.0"},
                                                                          {"", "1001", "张三", "1", "10.0"}}));
    // A row the teacher deleted stands for its saved row as well: it goes.
    EXPECT_EQ(qmk::SavedRowsNotListed(saved, {"1002", "XXXX", "1003"}),
              (Rows{{"", "XXXX", "", "", "6.0"}, {"", "1001", "张三", "1", "10.0"}}));
    saved.kind = SavedExamResults::Kind::OtherExam;
    saved.rows.clear();
    EXPECT_TRUE(qmk::SavedRowsNotListed(saved, listed.examNumbers()).empty());
}

TEST_F(SavedExamTest, TheSaveMessageSaysWhatResultCsvHolds)
{
    SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);
    EXPECT_EQ(outcome.rowsWritten, 3);
    EXPECT_EQ(outcome.announcement(1),
              "成绩已保存至：data/初一/2024年-3月-8号_初一_数学.csv\n共保存3条阅卷记录：本次阅卷1条，保留此前的2条。");
}
