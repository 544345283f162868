// The grade's saved results as a grading window finds them: of this exam, of another, or unreadable; and
// what a save's message says.
#include "GoldenExam.h"
#include "Gbk.h"
#include "GradingResultsSave.h"
#include "ResultFileLimits.h"
#include "SavedExamResults.h"
#include "TextFile.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

using qmk::SavedExamResults;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows CellsOf(const std::vector<SavedResultRow>& rows)
{
    Rows cells;
    for (const SavedResultRow& row : rows)
        cells.push_back(row.cells);
    return cells;
}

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
    EXPECT_EQ(CellsOf(saved.rows), (Rows{{"", "1003", "王五", "2", "2.0", "A", "【BC】", "【漏选】"},
                                         {"", "1002", "李四", "1", "6.0", "【B】", "BCD", "(A)"},
                                         {"", "1001", "张三", "1", "10.0", "A", "BCD", "AC"}}));
    EXPECT_TRUE(saved.keyIsThisExams);
}

// A spreadsheet that saved result.csv and LastExamKeys.csv again drops the numbers' leading zeros, writes
// scores its own way, may quote fields and leave empty lines: still this exam's rows, under the sheet's exam number. A
// teacher's columns after the questions go with their rows.
TEST_F(SavedExamTest, FilesSavedAgainByASpreadsheetAreStillThisExams)
{
    app.m_nCodeNum = 6;
    dir.write("data/初一/LastExamKeys.csv",
              golden::Gbk({"2024年-3月-8号,初一,数学", "1,A,单选,2", "2,BCD,多选,4,严格判断,0", "\"3\",\"AC\",\"多选\",\"4.0\",\"允许漏选\",\" 2\"",
                           "", ""}));
    dir.write("data/初一/result.csv", golden::Gbk({"考号,姓名,班级,总分,第1题,第2题,第3题,备注,总成绩",
                                                  "260,王五,2,2,A,【BC】,【漏选】,缺考补测,52", "001002,李四,1,6,【B】,BCD,(A)"}));
    const SavedExamResults saved = qmk::ReadSavedExamResults(app);
    ASSERT_EQ(saved.kind, SavedExamResults::Kind::ThisExam);
    EXPECT_EQ(saved.addedTitles, (std::vector<std::string>{"备注", "总成绩"}));
    EXPECT_EQ(saved.rows, (std::vector<SavedResultRow>{
                              {{"", "000260", "王五", "2", "2", "A", "【BC】", "【漏选】"}, {"缺考补测", "52"}},
                              {{"", "001002", "李四", "1", "6", "【B】", "BCD", "(A)"}, {"", ""}}}));
}

// result.csv saved again by a spreadsheet as "Unicode text" (UTF-16, tabs) is still this exam's.
TEST_F(SavedExamTest, ResultsSavedAgainAsUnicodeTextAreStillThisExams)
{
    SaveEarlierBatch();
    const std::string written = qmk::FromGbk(qmk::ReadFileBytes("data/初一/result.csv").value_or(""));
    const std::u16string text = u"\uFEFF" + QString::fromStdString(written).replace(u',', u'\t').toStdU16String();
    dir.write("data/初一/result.csv", std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    const SavedExamResults saved = qmk::ReadSavedExamResults(app);
    ASSERT_EQ(saved.kind, SavedExamResults::Kind::ThisExam);
    EXPECT_EQ(CellsOf(saved.rows), (Rows{{"", "1003", "王五", "2", "2.0", "A", "【BC】", "【漏选】"},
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
    EXPECT_FALSE(other.keyIsThisExams);
    EXPECT_EQ(other.replaceQuestion("data/初一/result_2024年-3月-8号.csv"),
              "本年级保存的是另一次考试（2024年-3月-8号 数学）的3条阅卷记录，与本次考试的科目或标准答案不同。\n"
              "保存本次阅卷结果将替换result.csv中的这些记录。替换前，result.csv将另存为：data/初一/result_2024年-3月-8号.csv，"
              "已按日期保存的成绩文件也都保留。\n是否替换？");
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
    EXPECT_EQ(unreadable.replaceQuestion("K"), unreadable.about + "\n保存本次阅卷结果将替换该文件。替换前，result.csv将另存为：K，"
                                                                 "已按日期保存的成绩文件也都保留。\n是否替换？");
}

TEST_F(SavedExamTest, TheSaveMessageSaysWhatResultCsvHolds)
{
    SaveOutcome outcome = SaveGradingResults(golden::Table(app), app, golden::kDate);
    EXPECT_EQ(outcome.rowsWritten, 3);
    EXPECT_EQ(outcome.announcement(1),
              "成绩已保存至：data/初一/2024年-3月-8号_初一_数学.csv\n共保存3条阅卷记录：本次阅卷1条，保留此前的2条。");
}

// The saved rows a save keeps count with the listed ones: together more than a grade has students, the
// save writes nothing and says why.
TEST_F(SavedExamTest, ASaveOfMoreRowsThanAGradeHoldsIsRefused)
{
    ResultTable table = golden::Table(app, {});
    for (int row = 0; row < qmk::kMaxResultRows - 1; ++row)
        table.insertTopRow();
    GradingSavePlan plan;
    plan.rows.kept = {{{"", "1001"}, {}}};
    EXPECT_EQ(plan.overfull(table), std::nullopt);
    plan.rows.kept.push_back({{"", "1002"}, {}});
    EXPECT_EQ(plan.overfull(table), "本次阅卷结果与此前保存的结果共2000条，超过1999条，未保存");
}
