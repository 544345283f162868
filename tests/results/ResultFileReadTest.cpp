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

// Each test starts from a real save of the golden exam, so reading is checked against what the
// writer produced.
class ReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        golden::SetKey(app);
        // The save fails when the grade's folder is missing, so the folder is created first,
        // together with bmps.
        std::filesystem::create_directories("data/初一/bmps");
        // An ASSERT in SetUp stops the test before its body if the save fails.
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
    // The title's trailing comma gives it a last, empty field.
    EXPECT_EQ(content->title.fields, (Fields{"考号", "姓名", "班级", "总分", "第1题", "第2题", "第3题", ""}));
    ASSERT_EQ(content->rows.size(), 3u);
    // Rows keep the file's order, which is the table's order and is not sorted by exam number.
    const ResultFileLine& wang = content->rows[0];
    EXPECT_EQ(wang.examNumber(), "1003");
    EXPECT_EQ(wang.name(), "王五");
    // The class is read as an integer.
    EXPECT_EQ(wang.classNumber(), 2);
    EXPECT_DOUBLE_EQ(wang.totalValue(), 2.0);
    EXPECT_EQ(wang.answerCell(1), "A");
    EXPECT_EQ(wang.answerCell(3), "【漏选】");
    EXPECT_EQ(wang.field(8), "");  // past the line: empty, never a read beyond it
    // storedLine is the line's GBK bytes as written, without its line end.
    EXPECT_EQ(wang.storedLine(), ToGbk("1003,王五,2,2.0,A,【BC】,【漏选】,"));
    EXPECT_EQ(content->rows[2].examNumber(), "1001");
}

TEST_F(ReadBackTest, TheAnswerKeyFileRestoresTheKeyItWasWrittenFrom)
{
    const auto content = ReadAnswerKeyFile("data/初一/LastExamKeys.csv");
    ASSERT_TRUE(content);
    // The subject is the third field of the key file's first line.
    EXPECT_EQ(content->subject(), "数学");

    // A fresh app, so every value checked below can only have come from the file.
    CQMKApp restored;
    LoadWholeKey(*content, restored);
    EXPECT_EQ(restored.m_nQuestionCount, 3);
    // Slots are numbered from 1.
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(restored.m_nItemNo[slot], app.m_nItemNo[slot]);
        EXPECT_EQ(restored.m_strAnswer[slot], app.m_strAnswer[slot]);
        EXPECT_EQ(restored.m_strQuestionType[slot], app.m_strQuestionType[slot]);
        EXPECT_FLOAT_EQ(restored.m_fScore[slot], app.m_fScore[slot]);
    }
    // A single-choice line has four fields: its judge mode is not in the file and stays as it was.
    EXPECT_EQ(restored.m_strJudgeMode[1], "");
    // A multiple-choice line has six fields, so its judge mode and partial score come back.
    EXPECT_EQ(restored.m_strJudgeMode[3], "允许漏选");
    EXPECT_FLOAT_EQ(restored.m_fPartialScore[3], 2.0f);
}

TEST(ResultFileParse, LinesKeepTheirBytesAndShortOrEmptyFilesReadSafely)
{
    const std::string broken = "1004,\x81\x20name,3,1.0,A,";  // not GBK: 0x81 0x20 is no character
    // The title has two fields while the first data line has more, and the second data line holds
    // an exam number only.
    const auto content = golden::ParsedResultFile("考号,姓名\r\n" + broken + "\r\n1005\r\n");
    EXPECT_EQ(content.rows[0].storedLine(), broken);
    EXPECT_EQ(content.rows[1].examNumber(), "1005");
    // Missing fields read as empty text, and a missing class reads as 0.
    EXPECT_EQ(content.rows[1].name(), "");
    EXPECT_EQ(content.rows[1].classNumber(), 0);

    // Empty input gives an empty title and no rows rather than a failure, while a file that cannot
    // be opened gives no content.
    const auto empty = golden::ParsedResultFile("");
    EXPECT_TRUE(empty.title.fields.empty());
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(ReadResultFile("missing.csv").content);
}

// result.csv opened and saved again in a spreadsheet program reads as the program wrote it: UTF-8 with or
// without a byte-order mark, UTF-16, every field quoted or some, "Unicode text" (UTF-16, tabs), CR LF, LF or
// CR line ends, empty lines after the rows. Stored again, its fields are GBK and quoted only where they must be.
TEST(ResultFileParse, AFileSavedAgainByASpreadsheetReadsAsWritten)
{
    const std::vector<std::string> written{"考号,姓名,班级,总分,第1题,第2题,", "1003,\"王,五\",2,2.0,A,【BC】,",
                                           "1002,李四,1,6.0,【B】,BCD,"};
    // Adds the end after every line, the last one included.
    auto joined = [&](const std::vector<std::string>& lines, const std::string& end) {
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        return text;
    };
    // UTF-16 LE with its mark, of text whose characters all lie in the basic plane.
    auto utf16 = [](const std::string& utf8) {
        std::string bytes = "\xFF\xFE";
        for (std::size_t at = 0; at < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[at]);
            // Worked: 'A' (0x41) is one byte and becomes 0x41 0x00. A lead byte below 0xE0 starts
            // a two-byte sequence and any other lead a three-byte one; the lead keeps 5 or 4 of
            // its bits, and each byte after it adds 6.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
            unsigned unit = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
            for (std::size_t i = 1; i < length; ++i)
                unit = (unit << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
            // Low byte first, as little-endian order needs.
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
            at += length;
        }
        return bytes;
    };
    const std::vector<std::string> everyFieldQuoted{
        "\"考号\",\"姓名\",\"班级\",\"总分\",\"第1题\",\"第2题\",\"\"", "\"1003\",\"王,五\",\"2\",\"2.0\",\"A\",\"【BC】\",\"\"",
        "\"1002\",\"李四\",\"1\",\"6.0\",\"【B】\",\"BCD\",\"\""};
    // With tabs between fields, the comma inside 王,五 needs no quotes.
    const std::vector<std::string> tabbed{"考号\t姓名\t班级\t总分\t第1题\t第2题\t", "1003\t王,五\t2\t2.0\tA\t【BC】\t",
                                          "1002\t李四\t1\t6.0\t【B】\tBCD\t"};
    const struct {
        const char* kind;
        std::string bytes;
    } cases[] = {
        {"GBK, CR LF", ToGbk(joined(written, "\r\n"))},
        {"UTF-8 with its mark, every field quoted", "\xEF\xBB\xBF" + joined(everyFieldQuoted, "\r\n")},
        {"UTF-8, LF, empty lines after", joined(written, "\n") + ",,,,,,\n\n"},
        {"GBK, CR", ToGbk(joined(written, "\r"))},
        {"UTF-16 with its mark", utf16(joined(written, "\r\n"))},
        {"Unicode text: UTF-16 with its mark, tabs", utf16(joined(tabbed, "\r\n"))},
    };
    for (const auto& c : cases) {
        // On refusal, content is empty and refusal holds the message that is streamed with the
        // kind.
        const ResultFileRead read = ParseResultFile(c.bytes);
        ASSERT_TRUE(read.content) << c.kind << ": " << read.refusal;
        EXPECT_EQ(read.content->questionColumnCount(), 2) << c.kind;
        ASSERT_EQ(read.content->rows.size(), 2u) << c.kind;
        // The quoted comma stays inside the name in every form.
        EXPECT_EQ(read.content->rows[0].name(), "王,五") << c.kind;
        // Stored again, every case gives the same GBK line, with quotes only around the field that
        // holds a comma.
        EXPECT_EQ(read.content->rows[0].storedLine(), ToGbk("1003,\"王,五\",2,2.0,A,【BC】,")) << c.kind;
        EXPECT_EQ(read.content->rows[1].answerCell(2), "BCD") << c.kind;
    }
    EXPECT_EQ(ParseResultFile("考号,姓名\r\n1003,\"王五,2,\r\n").refusal, "第2行的引号“\"”没有与之配对的引号");
}

TEST(AnswerKeyFileParse, KeyLinesPastTheLastSlotAndOddFieldCountsChangeNothing)
{
    // The first line has no third field, so the subject is empty.
    std::vector<std::string> lines{"2024年-3月-8号,初一"};
    // There are 205 key lines, but only 199 slots are kept.
    for (int i = 1; i <= 205; ++i)
        lines.push_back(std::to_string(i) + ",A,单选,1.0");
    // Index 2 is question 2's line, because index 0 is the first line.
    lines[2] = "2,B,单选";  // three fields: slot 2 keeps its earlier values
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const AnswerKeyFileContent content = ParseAnswerKeyFile(text);
    EXPECT_EQ(content.subject(), "");
    EXPECT_EQ(content.slots.size(), 199u);

    CQMKApp key;
    key.m_strAnswer[2] = "earlier";
    // In the whole-key load, a line with fewer than four fields changes nothing, so slot 2 keeps
    // the value set before.
    LoadWholeKey(content, key);
    EXPECT_EQ(key.m_nQuestionCount, 199);
    EXPECT_EQ(key.m_strAnswer[2], "earlier");
    EXPECT_EQ(key.m_nItemNo[199], 199);

    CQMKApp answersOnly;
    // The answers-only load takes slot 2's answer from its three fields and does not set question
    // types.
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
    // A lone "(" has no closing mark, so it decodes as a full answer whose letters are the text
    // itself.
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
    // Round trip: whatever cell scoring writes for these answers decodes back to the answer's
    // letters, and the unanswered form decodes to no letters.
    for (const char* letters : {"A", "BD", "漏选"}) {
        const KeyQuestion key{"AB", "多选", "允许漏选", 2.0f, 1.0f};
        const ScoredAnswer scored = ScoreAnswer(letters, key);
        EXPECT_EQ(DecodeAnswerCell(scored.cell).letters, std::string(letters) == "漏选" ? "" : letters) << letters;
    }
}
