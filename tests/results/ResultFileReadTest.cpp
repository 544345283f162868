// Reading back what the save writes: result.csv rows, the answer key file and the answer-cell forms.
#include "AnswerKeyFile.h"
#include "AnswerScoring.h"
#include "GoldenExam.h"
#include "GradingResultsSave.h"
#include "ResultFile.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

using Fields = std::vector<std::string>;

class ReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        golden::SetKey(app);
        std::filesystem::create_directories("data/初一/bmps");
        ASSERT_TRUE(SaveGradingResults(golden::Table(app), app, golden::kDate).saved);
    }

    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(ReadBackTest, ResultFileRowsComeBackAsWritten)
{
    const auto content = ReadResultFile("data/初一/result.csv").content;
    ASSERT_TRUE(content);
    EXPECT_EQ(content->title.fields, (Fields{"考号", "姓名", "班级", "总分", "第1题", "第2题", "第3题", ""}));
    ASSERT_EQ(content->rows.size(), 3u);
    const ResultFileLine& wang = content->rows[0];
    EXPECT_EQ(wang.examNumber(), "1003");
    EXPECT_EQ(wang.name(), "王五");
    EXPECT_EQ(wang.classNumber(), 2);
    EXPECT_DOUBLE_EQ(wang.totalValue(), 2.0);
    EXPECT_EQ(wang.answerCell(1), "A");
    EXPECT_EQ(wang.answerCell(3), "【漏选】");
    EXPECT_EQ(wang.field(8), "");  // past the line: empty, never a read beyond it
    EXPECT_EQ(wang.bytes, ToGbk("1003,王五,2,2.0,A,【BC】,【漏选】,"));
    EXPECT_EQ(content->rows[2].examNumber(), "1001");
}

TEST_F(ReadBackTest, TheAnswerKeyFileRestoresTheKeyItWasWrittenFrom)
{
    const auto content = ReadAnswerKeyFile("data/初一/LastExamKeys.csv");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->subject(), "数学");

    CQMKApp restored;
    LoadWholeKey(*content, restored);
    EXPECT_EQ(restored.m_nQuestionCount, 3);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(restored.m_nItemNo[slot], app.m_nItemNo[slot]);
        EXPECT_EQ(restored.m_strAnswer[slot], app.m_strAnswer[slot]);
        EXPECT_EQ(restored.m_strQuestionType[slot], app.m_strQuestionType[slot]);
        EXPECT_FLOAT_EQ(restored.m_fScore[slot], app.m_fScore[slot]);
    }
    // A single-choice line has four fields: its judge mode is not in the file and stays as it was.
    EXPECT_EQ(restored.m_strJudgeMode[1], "");
    EXPECT_EQ(restored.m_strJudgeMode[3], "允许漏选");
    EXPECT_FLOAT_EQ(restored.m_fPartialScore[3], 2.0f);
}

TEST(ResultFileParse, LinesKeepTheirBytesAndShortOrEmptyFilesReadSafely)
{
    const std::string broken = "1004,\x81\x20name,3,1.0,A,";  // not GBK: 0x81 0x20 is no character
    const auto content = golden::ParsedResultFile("考号,姓名\r\n" + broken + "\r\n1005\r\n");
    EXPECT_EQ(content.rows[0].bytes, broken);
    EXPECT_EQ(content.rows[1].examNumber(), "1005");
    EXPECT_EQ(content.rows[1].name(), "");
    EXPECT_EQ(content.rows[1].classNumber(), 0);

    const auto empty = golden::ParsedResultFile("");
    EXPECT_TRUE(empty.title.fields.empty());
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(ReadResultFile("missing.csv").content);
}

TEST(AnswerKeyFileParse, KeyLinesPastTheLastSlotAndOddFieldCountsChangeNothing)
{
    std::vector<std::string> lines{"2024年-3月-8号,初一"};
    for (int i = 1; i <= 205; ++i)
        lines.push_back(std::to_string(i) + ",A,单选,1.0");
    lines[2] = "2,B,单选";  // three fields: slot 2 keeps its earlier values
    const AnswerKeyFileContent content = ParseAnswerKeyFile(lines);
    EXPECT_EQ(content.subject(), "");
    EXPECT_EQ(content.slots.size(), 199u);

    CQMKApp key;
    key.m_strAnswer[2] = "earlier";
    LoadWholeKey(content, key);
    EXPECT_EQ(key.m_nQuestionCount, 199);
    EXPECT_EQ(key.m_strAnswer[2], "earlier");
    EXPECT_EQ(key.m_nItemNo[199], 199);

    CQMKApp answersOnly;
    LoadItemsAndAnswers(content, answersOnly);
    EXPECT_EQ(answersOnly.m_strAnswer[2], "B");
    EXPECT_EQ(answersOnly.m_strQuestionType[1], "");
}

TEST(AnswerCell, DecorationsDecodeToTheirForm)
{
    struct Case {
        const char* cell;
        AnswerCellForm form;
        const char* letters;
    };
    const Case cases[] = {
        {"BCD", AnswerCellForm::Full, "BCD"},       {"(A)", AnswerCellForm::Partial, "A"},
        {"【BC】", AnswerCellForm::Wrong, "BC"},    {"【漏选】", AnswerCellForm::Unanswered, ""},
        {"", AnswerCellForm::Full, ""},             {"(", AnswerCellForm::Full, "("},
    };
    for (const Case& c : cases) {
        const DecodedAnswerCell decoded = DecodeAnswerCell(c.cell);
        EXPECT_EQ(decoded.form, c.form) << c.cell;
        EXPECT_EQ(decoded.letters, c.letters) << c.cell;
    }
    for (const char* letters : {"A", "BD", "漏选"}) {
        const KeyQuestion key{"AB", "多选", "允许漏选", 2.0f, 1.0f};
        const ScoredAnswer scored = ScoreAnswer(letters, key);
        EXPECT_EQ(DecodeAnswerCell(scored.cell).letters, std::string(letters) == "漏选" ? "" : letters) << letters;
    }
}
