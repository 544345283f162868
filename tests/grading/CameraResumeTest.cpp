// Button 1107 of the camera window, offscreen: a run interrupted earlier comes back from its backup.
#include "BackupFile.h"
#include "CameraGradingDlg.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The backup an earlier run left: two questions, rows 1001..1003 graded in that order.
std::vector<std::string> EarlierRun()
{
    // The key has two questions, each with item number, answer, type and a score of 2.0; the
    // table's titles and the backup lines are both built from this object, so the titles gain one
    // column per question.
    CQMKApp earlier;
    earlier.m_nQuestionCount = 2;
    for (int slot = 1; slot <= 2; ++slot) {
        earlier.m_nItemNo[slot] = slot;
        earlier.m_strAnswer[slot] = "A";
        earlier.m_strQuestionType[slot] = "单选";
        earlier.m_fScore[slot] = 2.0f;
    }
    // insertTopRow puts each new row at row 0, so after 1001, 1002 and 1003 the table holds 1003
    // on top; the checks below expect the resumed list to read 1001 first.
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(earlier));
    for (const char* code : {"1001", "1002", "1003"}) {
        table.insertTopRow();
        // Every cell of the new top row is "A" except the exam-number column, which gets the row's
        // code.
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCell(0, column, column == ResultTable::kExamNumber ? code : "A");
    }
    return BackupFileLines(earlier, table);
}

// An ASSERT inside a void helper only returns from the helper, so a failed write fails the test
// but does not stop it.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    ASSERT_TRUE(qmk::WriteFileAtomically(path, qmk::JoinGbkLines(lines)));
}

// Looks the child up by its object name, first as a label and otherwise as a button, and returns
// its text.
QString Text(const CCameraGradingDlg& dlg, const char* id)
{
    if (const auto* label = dlg.findChild<QLabel*>(QString::fromLatin1(id)))
        return label->text();
    return dlg.findChild<QPushButton*>(QString::fromLatin1(id))->text();
}

} // namespace

TEST(CameraResume, ALockedWindowResumesTheRunAndASecondResumeReplacesTheRowsOnlyWhenAsked)
{
    ScopedWorkDir dir;
    // Written before this run's application object exists: there is one at a time.
    WriteLines("interrupt.bak", EarlierRun());
    CQMKApp app;
    // The recorder keeps the texts of the message boxes shown and gives each question the answer
    // set with answerNext.
    qmk::ScopedMessageRecorder messages;
    using namespace qmk::settings;
    // The last grade, subject and card type written here are what the window reads: the checks
    // below expect the layout class, the question maximum and the title label to follow from them.
    qmk::WriteIniString(kFile, LastGrade.section, LastGrade.key, "初一");
    qmk::WriteIniString(kFile, LastSubject.section, LastSubject.key, "数学");
    qmk::WriteIniString(kFile, LastCardType.section, LastCardType.key, "20题答题卡横选");
    std::filesystem::create_directories("StudentInfo");
    ASSERT_TRUE(qmk::WriteRoster("初一", {{"1001", "张三", "1"}, {"1002", "李四", "2"}, {"1003", "王五", "1"}}));

    CCameraGradingDlg dlg;
    // Before a backup is opened, the start button does not yet show the text it shows once the run
    // is resumed.
    ASSERT_FALSE(Text(dlg, "1081") == QStringLiteral("开始阅卷"));
    dlg.OpenBackup("interrupt.bak");

    EXPECT_EQ(messages.texts().back(), QStringLiteral("成功导入备份数据"));
    EXPECT_EQ(dlg.Results().titles(), (std::vector<std::string>{"序号", "考号", "姓名", "班级", "得分", "第1题", "第2题"}));
    const std::vector<std::string> oldestFirst{"1001", "1002", "1003"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(dlg.Results().cell(row, ResultTable::kExamNumber), oldestFirst[static_cast<std::size_t>(row)]);
    EXPECT_EQ(app.m_strLayoutClass, "card20h");
    EXPECT_EQ(app.m_nMaxQuestion, 20);
    // The student count and the label 1057 both come from the three backup rows.
    EXPECT_EQ(dlg.m_nStudentCount, 3);
    EXPECT_EQ(Text(dlg, "1057"), QStringLiteral("3"));
    EXPECT_TRUE(Text(dlg, "1050").endsWith(QStringLiteral("_初一_数学")));
    EXPECT_EQ(Text(dlg, "1081"), QStringLiteral("开始阅卷"));
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1081"))->isEnabled());

    // The same backup again would list its sheets twice: kept rows leave everything as it was,
    // cleared ones are replaced by the backup's.
    messages.answerNext(qmk::MsgResult::Cancel);
    // With Cancel answered to the question, the rows already listed are kept and the count stays
    // 3.
    dlg.OpenBackup("interrupt.bak");
    EXPECT_EQ(messages.texts().back(), QStringLiteral("是否清列表中已经有的数据"));
    EXPECT_EQ(dlg.Results().rowCount(), 3);
    messages.answerNext(qmk::MsgResult::Ok);
    // With Ok the listed rows are cleared and replaced, so the count is again 3, not 6.
    dlg.OpenBackup("interrupt.bak");
    EXPECT_EQ(messages.texts().back(), QStringLiteral("成功导入备份数据"));
    EXPECT_EQ(dlg.Results().rowCount(), 3);
    EXPECT_EQ(Text(dlg, "1057"), QStringLiteral("3"));

    // A backup of another key brings its own columns; a faulty key line is refused whole before
    // anything is asked.
    WriteLines("other.bak", {"阅卷记录", "序号,考号,姓名,班级,总分,", "1,2001,赵六,1,0.0,"});
    messages.answerNext(qmk::MsgResult::Ok);
    // This backup's titles hold only the fixed columns, so the table and the list widget shrink to
    // those five columns.
    dlg.OpenBackup("other.bak");
    EXPECT_EQ(dlg.Results().titles(), ResultTable::FixedTitles());
    ASSERT_EQ(dlg.Results().rowCount(), 1);
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kExamNumber), "2001");
    const auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1013"));
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->item(0, ResultTable::kExamNumber)->text(), QStringLiteral("2001"));

    // Counting the texts first lets the check compare only the messages raised by the faulty file.
    const qsizetype before = messages.texts().size();
    // The second key line has no answer between its type and its score.
    WriteLines("faulty.bak", {"1 S A 1.0", "2 S  1.0"});
    dlg.OpenBackup("faulty.bak");
    EXPECT_EQ(messages.texts().mid(before), QStringList{QStringLiteral("数据有误，请检查")});
    // The refusal leaves the one row and the two-question count from before untouched.
    EXPECT_EQ(dlg.Results().rowCount(), 1);
    EXPECT_EQ(app.m_nQuestionCount, 2);
}
