// Resuming from the backup: key lines by field count, the record part, columns, settings and roster.
#include "BackupFile.h"
#include "BackupRestore.h"
#include "GoldenExam.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"
#include "Settings.h"

#include <gtest/gtest.h>

namespace {

using Outcome = BackupRestore::Outcome;

// For resumes into an empty list, which ask nothing.
const BackupRestore::ClearListedRows kNeverAsked = [] {
    // ADD_FAILURE records a failure but lets the test go on; answering false, like a teacher who
    // declines, means a wrong call would also leave the listed rows in place.
    ADD_FAILURE() << "asked to clear an empty list";
    return false;
};

// Reads one column from the top row down, so a comparison checks both the cells and their order;
// an empty table gives an empty vector.
std::vector<std::string> Column(const ResultTable& table, int column)
{
    std::vector<std::string> cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells.push_back(table.cell(row, column));
    return cells;
}

// The backup parsed from its lines as the file holds them.
std::optional<BackupRestore> Parsed(const std::vector<std::string>& lines)
{
    // Parse takes the file's bytes, so the lines are joined as GBK first; only the backup part of
    // the result is kept, and it is empty when the bytes were refused.
    return BackupRestore::Parse(golden::Gbk(lines)).backup;
}

void WriteBackupLines(const std::vector<std::string>& lines)
{
    // The lines are written to BackupFilePath in the same way the backup is, so Restore reads them
    // as a written backup. A fatal assertion in a void helper ends only this helper, not the
    // calling test.
    ASSERT_TRUE(qmk::WriteFileAtomically(BackupFilePath(), golden::Gbk(lines)));
}

void SetLastTime(const char* grade, const char* subject, const char* cardType)
{
    using namespace qmk::settings;
    // Restore reads these three [LastTime] values back: the grade names the roster file and the
    // card type picks the layout.
    qmk::WriteIniString(kFile, LastGrade.section, LastGrade.key, grade);
    qmk::WriteIniString(kFile, LastSubject.section, LastSubject.key, subject);
    qmk::WriteIniString(kFile, LastCardType.section, LastCardType.key, cardType);
}

} // namespace

TEST(BackupRestore, RoundTripRestoresKeyAndRowsInReverseFileOrder)
{
    CQMKApp written;
    golden::SetKey(written);
    // The whole path is checked, from the written app's key and the golden table through
    // BackupFileLines to Parse, not the parser alone.
    const auto backup = Parsed(BackupFileLines(written, golden::Table(written)));
    ASSERT_TRUE(backup);

    CQMKApp app;
    ResultTable table;
    // The key and the rows are applied separately, the key into the app and the rows into the
    // table.
    backup->applyKey(app);
    backup->applyRows(table);
    EXPECT_EQ(app.m_nQuestionCount, 3);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(app.m_nItemNo[slot], written.m_nItemNo[slot]);
        EXPECT_EQ(app.m_strQuestionType[slot], written.m_strQuestionType[slot]);
        EXPECT_EQ(app.m_strAnswer[slot], written.m_strAnswer[slot]);
        EXPECT_EQ(app.m_fScore[slot], written.m_fScore[slot]);
    }
    // The picker's "-" is written as a lenient judge mode; strict comes back with partial score 0.
    EXPECT_EQ(app.m_strJudgeMode[2], "严格判断");
    EXPECT_EQ(app.m_fPartialScore[2], 0.0f);
    EXPECT_EQ(app.m_strJudgeMode[3], "允许漏选");
    EXPECT_EQ(app.m_fPartialScore[3], 2.0f);

    EXPECT_EQ(table.titles(), (std::vector<std::string>{"序号", "考号", "姓名", "班级", "得分", "第1题", "第2题", "第3题"}));
    // The file lists 1003 first because the list is written from the top row down; reading it back
    // puts 1001 on top again.
    EXPECT_EQ(Column(table, ResultTable::kExamNumber), (std::vector<std::string>{"1001", "1002", "1003"}));
    // Row 1 is 1002 and column 7 holds its third question, so the partial mark (A) comes back as
    // written; row 2, 1003, keeps 【漏选】.
    EXPECT_EQ(table.cell(1, 7), "(A)");
    EXPECT_EQ(table.cell(2, 7), "【漏选】");
}

TEST(BackupRestore, KeyLinesBySlotFieldCountAndJudgeMode)
{
    struct Case {
        std::vector<std::string> lines;
        int count;            // m_nQuestionCount afterwards (5 before)
        int slot;             // the slot checked
        int itemNo;
        const char* kind;
        const char* judge;    // slot 1..3 held "旧" with partial 9.0 before
        float partial;
    };
    // A four-field line leaves the judge mode untouched, so it still reads "旧". A six-field line
    // with SC sets strict judging and a partial score of 0.0, even when the file says 5.0. Any
    // other judge word gives 允许漏选 with its partial score, and a kind other than S reads as 多选.
    const Case cases[] = {
        {{"1 S A 1.0"}, 1, 1, 1, "单选", "旧", 9.0f},
        {{"2 M BCD 2.0 SC 0.0"}, 1, 1, 2, "多选", "严格判断", 0.0f},
        {{"2 M BCD 2.0 SC 5.0"}, 1, 1, 2, "多选", "严格判断", 0.0f},
        {{"3 M ACD 2.0 MA 1.0"}, 1, 1, 3, "多选", "允许漏选", 1.0f},
        {{"4 X AB 2.0 ZZ 1.5"}, 1, 1, 4, "多选", "允许漏选", 1.5f},
        // Three or five fields, an empty line, two blanks in a row: skipped, but the slot is taken.
        {{"1 S A", "7 S B 1.0"}, 2, 2, 7, "单选", "旧", 9.0f},
        {{"1 S A 1.0 SC", "7 S B 1.0"}, 2, 2, 7, "单选", "旧", 9.0f},
        {{"", "7 S B 1.0"}, 2, 2, 7, "单选", "旧", 9.0f},
        {{"1  S A 1.0", "7 S B 1.0"}, 2, 2, 7, "单选", "旧", 9.0f},
        {{"1  S A 1.0"}, 5, 1, 0, "", "旧", 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        CQMKApp app;
        app.m_nQuestionCount = 5;
        for (int slot = 1; slot <= 3; ++slot) {
            app.m_strJudgeMode[slot] = "旧";
            app.m_fPartialScore[slot] = 9.0f;
        }
        const auto backup = Parsed(c.lines);
        ASSERT_TRUE(backup);
        backup->applyKey(app);
        // One good line gives a count of 1. A skipped line before a good one gives 2, with the
        // good line in slot 2. A lone skipped line leaves the count at 5 and slot 1 empty.
        EXPECT_EQ(app.m_nQuestionCount, c.count);
        EXPECT_EQ(app.m_nItemNo[c.slot], c.itemNo);
        EXPECT_EQ(app.m_strQuestionType[c.slot], c.kind);
        EXPECT_EQ(app.m_strJudgeMode[c.slot], c.judge);
        EXPECT_EQ(app.m_fPartialScore[c.slot], c.partial);
    }
}

TEST(BackupRestore, FaultyKeyLinesAndSlotsPastTheKeyAreRefusedWhole)
{
    // kMaxQuestions lines fill every slot and still parse; one more line points past the key, and
    // the whole backup is refused.
    std::vector<std::string> full(CQMKApp::kMaxQuestions, "1 S A 1.0");
    EXPECT_TRUE(Parsed(full));
    std::vector<std::string> past = full;
    past.push_back("1 S A 1.0");
    // A skipped line there is harmless: it writes nothing.
    std::vector<std::string> skippedPast = full;
    skippedPast.push_back("");
    EXPECT_TRUE(Parsed(skippedPast));

    // Each set starts with a good key line and is still refused whole. The faults are a four-field
    // line with an empty answer, a six-field line with an empty partial score, a title that does
    // not begin with 序号, and one key line too many.
    const std::vector<std::vector<std::string>> faulty = {
        {"1 S A 1.0", "2 S  1.0"},
        {"1 S A 1.0", "2 M BCD 2.0 SC "},
        {"1 S A 1.0", "阅卷记录", "编号,考号,姓名,班级,总分"},
        past,
    };
    for (const auto& lines : faulty)
        EXPECT_FALSE(Parsed(lines)) << lines.back();
}

TEST(BackupRestore, RecordPartShapes)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> titles;  // of an empty table afterwards
        int rows;
    };
    // The title's trailing comma adds no question column, so a title with no questions gives
    // FixedTitles; 总分 in the file becomes 得分 in the table.
    const std::vector<std::string> fixed = ResultTable::FixedTitles();
    const Case cases[] = {
        {"no separator", {"1 S A 1.0"}, {}, 0},
        {"separator without title", {"1 S A 1.0", "阅卷记录"}, {}, 0},
        {"no key: title ends with a comma", {"阅卷记录", "序号,考号,姓名,班级,总分,", "1,1001,张三,1,0.0,"}, fixed, 1},
        {"title only", {"阅卷记录", "序号,考号,姓名,班级,总分,第4题"}, {"序号", "考号", "姓名", "班级", "得分", "第4题"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A backup without a separator, or with a separator but no title line, still parses, and
        // applyRows leaves the empty table with no titles and no rows.
        const auto backup = Parsed(c.lines);
        ASSERT_TRUE(backup);
        ResultTable table;
        backup->applyRows(table);
        EXPECT_EQ(table.titles(), c.titles);
        EXPECT_EQ(table.rowCount(), c.rows);
    }
}

// A second resume into a list that holds rows would list the same sheets twice: the rows go only
// when the teacher agrees, and the backup's own columns come with its rows.
TEST(BackupRestore, RowsAlreadyListedAreReplacedOnlyWhenTheTeacherAgrees)
{
    ScopedWorkDir dir;
    CQMKApp written;
    golden::SetKey(written);
    WriteBackupLines(BackupFileLines(written, golden::Table(written)));
    // The table starts with fixed titles and one row, 2001, so it is not empty and the callback
    // must be asked exactly once: the first pass declines and the second agrees.
    for (const bool clear : {false, true}) {
        CQMKApp app;
        ResultTable table;
        table.setTitles(ResultTable::FixedTitles());
        table.insertTopRow();
        table.setCell(0, ResultTable::kExamNumber, "2001");
        int asked = 0;
        const auto result = BackupRestore::Restore(BackupFilePath(), app, table, [&] {
            ++asked;
            return clear;
        });
        EXPECT_EQ(asked, 1);
        // Without [LastTime] the roster of grade "null" is missing: all else is restored.
        EXPECT_EQ(result.outcome, clear ? Outcome::RosterUnreadable : Outcome::Declined);
        EXPECT_EQ(app.m_bKeyEntered, clear);
        EXPECT_EQ(app.m_nQuestionCount, clear ? 3 : 0);
        // Agreeing brings the backup's three question columns along with its rows; declining
        // leaves the fixed titles and row 2001 alone.
        EXPECT_EQ(table.titles().size(), clear ? ResultTable::FixedTitles().size() + 3 : ResultTable::FixedTitles().size());
        EXPECT_EQ(Column(table, ResultTable::kExamNumber),
                  clear ? (std::vector<std::string>{"1001", "1002", "1003"}) : std::vector<std::string>{"2001"});
    }
    // An empty list is not asked about.
    CQMKApp app;
    ResultTable empty;
    // With no rows listed, Restore goes on without asking, so kNeverAsked fails the test if it is
    // called; the three golden rows are put in.
    BackupRestore::Restore(BackupFilePath(), app, empty, kNeverAsked);
    EXPECT_EQ(empty.rowCount(), 3);
}

TEST(BackupRestore, RestoreTakesSettingsLayoutAndRoster)
{
    ScopedWorkDir dir;
    CQMKApp app;
    golden::SetKey(app);
    WriteBackupLines(BackupFileLines(app, golden::Table(app)));
    SetLastTime("初一", "数学", "70题答题卡竖选");
    std::vector<StudentEntry> students;
    // Codes run from 1001 to 3499, more than kMaxStudents allows. Slot k holds code 1000+k, so the
    // last slot kept holds 2999, and the roster is cut short rather than refused.
    for (int k = 1; k < 2500; ++k)
        students.push_back({std::to_string(1000 + k), "学生", "1"});
    std::filesystem::create_directories("StudentInfo");
    ASSERT_TRUE(qmk::WriteRoster("初一", students));

    CQMKApp resumed;
    ResultTable table;
    const auto result = BackupRestore::Restore(BackupFilePath(), resumed, table, kNeverAsked);
    EXPECT_EQ(result.outcome, Outcome::Restored);
    EXPECT_EQ(result.studentCount, CQMKApp::kMaxStudents);
    EXPECT_EQ(resumed.m_aStudent[CQMKApp::kMaxStudents].strCode, "2999");
    EXPECT_EQ(resumed.m_strGrade, "初一");
    EXPECT_EQ(resumed.m_strSubject, "数学");
    // The card type 70题答题卡竖选 from [LastTime] gives the layout card70v with a maximum of 70
    // questions.
    EXPECT_EQ(resumed.m_strLayoutClass, "card70v");
    EXPECT_EQ(resumed.m_nMaxQuestion, 70);
    EXPECT_TRUE(resumed.m_bKeyEntered);
    EXPECT_EQ(resumed.m_nQuestionCount, 3);
    EXPECT_EQ(table.rowCount(), 3);
}

TEST(BackupRestore, FailuresKeepOnlyWhatCameBeforeThem)
{
    ScopedWorkDir dir;
    {
        CQMKApp app;
        ResultTable table;
        // A file that cannot be read gives Unreadable.
        EXPECT_EQ(BackupRestore::Restore("missing.bak", app, table, kNeverAsked).outcome, Outcome::Unreadable);
    }
    {
        // A faulty key line: no slot, row, setting or flag changes, not even the lines before it.
        WriteBackupLines({"9 S A 1.0", "2 S  1.0", "阅卷记录", "序号,考号,姓名,班级,总分,", "1,1001,张三,1,0.0,"});
        CQMKApp app;
        ResultTable table;
        const auto result = BackupRestore::Restore(BackupFilePath(), app, table, kNeverAsked);
        EXPECT_EQ(result.outcome, Outcome::FaultyData);
        EXPECT_EQ(result.message, "数据有误，请检查");
        EXPECT_EQ(app.m_nItemNo[1], 0);
        EXPECT_EQ(app.m_nQuestionCount, 0);
        EXPECT_FALSE(app.m_bKeyEntered);
        EXPECT_EQ(table.rowCount(), 0);
    }
    {
        // No [LastTime]: every name reads "null", which names no layout and no roster file.
        WriteBackupLines({"9 S A 1.0"});
        CQMKApp app;
        app.m_nMaxQuestion = 40;
        app.m_aStudent[1].strName = "旧";
        ResultTable table;
        const auto result = BackupRestore::Restore(BackupFilePath(), app, table, kNeverAsked);
        EXPECT_EQ(result.outcome, Outcome::RosterUnreadable);
        EXPECT_EQ(result.message, qmk::RosterReadError("null"));
        // The key is applied before the roster fails, so slot 1 holds item 9 and the key flag is
        // set. The maximum of 40 and the old student name stay, because no layout or roster was
        // read.
        EXPECT_FALSE(result.studentCount);
        EXPECT_EQ(app.m_nItemNo[1], 9);
        EXPECT_EQ(app.m_strGrade, "null");
        EXPECT_EQ(app.m_strLayoutClass, "null");
        EXPECT_EQ(app.m_nMaxQuestion, 40);
        EXPECT_TRUE(app.m_bKeyEntered);
        EXPECT_EQ(app.m_aStudent[1].strName, "旧");
    }
}
