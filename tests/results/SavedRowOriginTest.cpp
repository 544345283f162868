// A grading window's list over result.csv, driven as the teacher drives it and saved as the window saves:
// each listed row replaces the saved row it came from, whatever its cells, and nothing else.
#include "AnswerKeySheetChoice.h"
#include "BackupFile.h"
#include "BackupRestore.h"
#include "GoldenExam.h"
#include "GradingResultsSave.h"
#include "SavedExamResults.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

const char* const kResultFile = "data/初一/result.csv";
const std::string kTitle = "考号,姓名,班级,总分,第1题,第2题,第3题,备注,";

// The row's cells from exam number on become the fields of `line`, as result.csv would hold them.
void Place(ResultTable& table, int row, const std::string& line)
{
    const std::vector<std::string> fields = qmk::SplitFields(line, ',');
    for (std::size_t field = 0; field < fields.size(); ++field)
        table.setCell(row, ResultTable::kExamNumber + static_cast<int>(field), fields[field]);
}

void WriteResultFile(const Lines& rows)
{
    Lines lines{kTitle};
    lines.insert(lines.end(), rows.begin(), rows.end());
    ASSERT_TRUE(qmk::WriteFileAtomically(kResultFile, golden::Gbk(lines)));
}

// The list of one grading window of the golden exam, with a teacher's column 备注 in result.csv.
class ListSession {
public:
    explicit ListSession(CQMKApp& exam) : m_exam(exam) { m_table.setTitles(ResultTable::TitlesForKey(exam)); }

    // The window opens on the exam's saved rows.
    void open()
    {
        m_table.appendSavedRows(qmk::ReadSavedExamResults(m_exam).rows);
        m_table.renumber();
    }
    // A sheet graded here goes on top.
    void grade(const std::string& line)
    {
        m_table.insertTopRow();
        Place(m_table, 0, line);
    }
    // 打开备份 of a backup whose rows the list then shows top down as given; a list that holds rows is
    // cleared first.
    void restore(const Lines& rowsTopDown)
    {
        // A resume lists the backup's last record on top: the rows go in as the grading step adds them.
        ResultTable backup;
        backup.setTitles(ResultTable::TitlesForKey(m_exam));
        for (const std::string& line : rowsTopDown) {
            backup.insertTopRow();
            Place(backup, 0, line);
        }
        ASSERT_FALSE(WriteBackup(m_exam, backup));
        const BackupRestore::Result result =
            BackupRestore::Restore(BackupFilePath(), m_exam, m_table, [] { return true; });
        ASSERT_EQ(result.outcome, BackupRestore::Outcome::Restored) << result.message;
    }
    // The cells of the row of `number` and `name` (exam number first) become those of `line`: the picture
    // window re-scored it, or its number was corrected.
    void correct(const std::string& number, const std::string& name, const std::string& line)
    {
        Place(m_table, rowOf(number, name), line);
    }
    void remove(const std::string& number, const std::string& name) { m_table.removeRow(rowOf(number, name)); }
    // 清空记录.
    void clear() { m_table.removeAllRows(); }

    struct Saved {
        Lines rows;             // result.csv's lines after the title
        bool copyKept = false;  // result.csv was kept under a dated name first
        int removed = 0;
        std::string note;       // what the message adds about saved rows kept
    };
    // As the window's 保存结果.
    Saved save()
    {
        GradingSavePlan plan = PlanGradingSave(m_table, m_exam, golden::kDate);
        Saved saved{{}, plan.targets.earlierResultsKeptAs.has_value(), plan.rows.removed, plan.rows.note()};
        plan.giveAddedColumns(m_table);
        m_table.appendSavedRows(std::move(plan.rows.kept));
        EXPECT_TRUE(SaveGradingResults(m_table, m_exam, golden::kDate, plan.targets).saved);
        saved.rows = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(kResultFile).value_or("")));
        saved.rows.erase(saved.rows.begin());
        return saved;
    }

private:
    int rowOf(const std::string& number, const std::string& name) const
    {
        for (int row = 0; row < m_table.rowCount(); ++row) {
            if (m_table.cell(row, ResultTable::kExamNumber) == number && m_table.cell(row, ResultTable::kName) == name)
                return row;
        }
        ADD_FAILURE() << "no row " << number << " " << name;
        return -1;
    }

    CQMKApp& m_exam;
    ResultTable m_table;
};

class SavedRowOrigin : public ::testing::Test {
protected:
    void SetUp() override
    {
        golden::SetKey(exam);
        std::filesystem::create_directories("data/初一");
        ASSERT_TRUE(qmk::WriteFileAtomically("data/初一/LastExamKeys.csv", golden::Gbk(golden::kAnswerKeyFileLines)));
        qmk::ApplySheetChoice(exam, {"初一", "数学", "20题答题卡横选"});  // the exam 打开备份 resumes
        std::filesystem::create_directories("StudentInfo");
        ASSERT_TRUE(qmk::WriteRoster("初一", {{"0002", "乙", "1"}, {"0003", "丙", "2"}, {"1001", "张三", "1"}}));
    }

    ScopedWorkDir dir;
    CQMKApp exam;
};

} // namespace

TEST_F(SavedRowOrigin, ASaveReplacesTheSavedRowsTheListCameFromAndKeepsTheRest)
{
    const std::string full = "XXXX,,,10.0,A,BCD,AC";
    const std::string zhang = "1001,张三,1,10.0,A,BCD,AC";
    const std::string yi = "0002,乙,1,6.0,【B】,BCD,(A)";
    const std::string wu = "0002,戊,1,4.0,A,【BC】,(A)";
    const struct {
        const char* name;
        Lines saved;  // result.csv's rows as the window opens
        std::function<void(ListSession&)> steps;
        Lines written;
        bool copyKept;
        int removed;
        int keptUnseen;
    } cases[] = {
        // Two full-mark sheets of 忽略考号: the one graded after the backup takes no saved row's place.
        {"a sheet graded after a backup", {full + ",补测,", zhang + ",,"},
         [&](ListSession& list) {
             list.open();
             list.restore({zhang});
             list.grade(full);
         },
         {full + ",,", zhang + ",,", full + ",补测,"}, true, 0, 1},
        {"a restored row corrected to another student", {yi + ",缓考,", zhang + ",,"},
         [&](ListSession& list) {
             list.open();
             list.restore({yi, zhang});
             list.correct("0002", "乙", "0003,丙,2,6.0,【B】,BCD,(A)");
         },
         {"0003,丙,2,6.0,【B】,BCD,(A),缓考,", zhang + ",,"}, false, 0, 0},
        {"a restored XXXX row given its number", {"XXXX,,,6.0,【B】,BCD,(A),,"},
         [&](ListSession& list) {
             list.restore({"XXXX,,,6.0,【B】,BCD,(A)"});
             list.correct("XXXX", "", yi);
         },
         {yi + ",,"}, false, 0, 0},
        // A spreadsheet wrote 2 for 2.0 and dropped the exam number's zeros.
        {"a restored row saved again by a spreadsheet", {"XXXX,,,2,A,【BC】,【漏选】,,", "3,丙,2,2,A,【BC】,【漏选】,,"},
         [&](ListSession& list) {
             list.open();
             list.restore({"XXXX,,,2.0,A,【BC】,【漏选】", "0003,丙,2,2.0,A,【BC】,【漏选】"});
         },
         {"XXXX,,,2.0,A,【BC】,【漏选】,,", "0003,丙,2,2.0,A,【BC】,【漏选】,,"}, false, 0, 0},
        {"one of two rows of a number deleted", {yi + ",乙的备注,", wu + ",戊的备注,"},
         [&](ListSession& list) {
             list.open();
             list.remove("0002", "戊");
         },
         {yi + ",乙的备注,"}, true, 1, 0},
        {"one of two restored rows of a number deleted, the other corrected", {wu + ",戊的备注,", yi + ",,"},
         [&](ListSession& list) {
             list.restore({wu, yi});
             list.remove("0002", "戊");
             list.correct("0002", "乙", "0002,乙,1,4.0,【AB】,BCD,(A)");
         },
         {"0002,乙,1,4.0,【AB】,BCD,(A),,"}, true, 1, 0},
        {"a deleted row brought back by a backup", {full + ",补测,", zhang + ",,"},
         [&](ListSession& list) {
             list.open();
             list.remove("XXXX", "");
             list.restore({full, zhang});
         },
         {full + ",补测,", zhang + ",,"}, false, 0, 0},
        {"a listed row corrected", {full + ",补测,"},
         [&](ListSession& list) {
             list.open();
             list.correct("XXXX", "", "XXXX,,,8.0,A,BCD,(A)");
         },
         {"XXXX,,,8.0,A,BCD,(A),补测,"}, false, 0, 0},
        {"the list cleared", {yi + ",,", zhang + ",,"},
         [&](ListSession& list) {
             list.open();
             list.clear();
         },
         {}, true, 2, 0},
        // The row the list came from changed meanwhile: which of the two is the sheet cannot be told.
        {"a saved row changed by another program", {zhang + ",,"},
         [&](ListSession& list) {
             list.open();
             WriteResultFile({"1001,张三,1,9.0,A,BCD,(A),,"});
         },
         {zhang + ",,", "1001,张三,1,9.0,A,BCD,(A),,"}, true, 0, 1},
    };
    for (const auto& c : cases) {
        WriteResultFile(c.saved);
        ListSession list(exam);
        c.steps(list);
        const ListSession::Saved saved = list.save();
        EXPECT_EQ(saved.rows, c.written) << c.name;
        EXPECT_EQ(saved.copyKept, c.copyKept) << c.name;
        EXPECT_EQ(saved.removed, c.removed) << c.name;
        const std::string note = c.keptUnseen == 0 ? std::string()
            : "\n此前保存的" + std::to_string(c.keptUnseen)
                + "条阅卷记录未在列表中列出，无法确定是否与列表中的记录为同一张答题卡，已全部保留在result.csv中并列在列表末尾。";
        EXPECT_EQ(saved.note, note) << c.name;
    }
}

// A sheet of a student graded again takes the place of every row of the student it overwrote, and the
// teacher's cells of the first that holds any.
TEST_F(SavedRowOrigin, AStudentGradedAgainReplacesTheRowsItOverwroteWithTheirNote)
{
    WriteResultFile({"0002,乙,1,6.0,【B】,BCD,(A),,", "0002,乙,1,7.0,A,BCD,(A),补考,", "1001,张三,1,10.0,A,BCD,AC,,"});
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(exam));
    table.appendSavedRows(qmk::ReadSavedExamResults(exam).rows);
    std::vector<SavedResultRow> replaced = table.removeReplacedRow(1);
    for (SavedResultRow& line : table.removeReplacedRow(0))
        replaced.push_back(std::move(line));
    table.insertTopRow(std::move(replaced));
    EXPECT_EQ(table.addedCells(0), std::vector<std::string>{"补考"});
    for (const auto& [column, text] : {std::pair{ResultTable::kExamNumber, "0002"}, {ResultTable::kName, "乙"},
                                       {ResultTable::kClass, "1"}, {ResultTable::kScore, "9.0"}})
        table.setCell(0, column, text);
    EXPECT_EQ(table.runRowCount(), 1);
    EXPECT_EQ(table.savedRowCount(), 2);

    GradingSavePlan plan = PlanGradingSave(table, exam, golden::kDate);
    EXPECT_TRUE(plan.rows.kept.empty());
    EXPECT_EQ(plan.rows.removed, 0);
    EXPECT_FALSE(plan.targets.earlierResultsKeptAs);
    EXPECT_EQ(plan.rows.addedCells, (std::vector<std::pair<int, std::vector<std::string>>>{{0, {"补考"}}, {1, {""}}}));
}
