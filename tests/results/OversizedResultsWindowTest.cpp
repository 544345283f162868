// The windows that read a grade's results, offscreen, given a backup or result.csv beyond what a grade
// can hold: each says why it refuses the file, keeps what it showed and the file, and answers on.
#include "CameraGradingDlg.h"
#include "EventLoopTurns.h"
#include "MessageBox.h"
#include "OversizedResults.h"
#include "PeakMemory.h"
#include "QMKApp.h"
#include "ReportExportDlg.h"
#include "ResultCorrectDlg.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

using oversized::MB;

namespace {

using namespace std::chrono_literals;

// Refusing reads at most 32 MB and keeps none of it; the list a window had stays as it was. Refusing a
// row beyond a grade reads the 1999 rows before it: tens of milliseconds, eight times that under the
// sanitizers, and more again where other tests share the processor's cores.
constexpr std::int64_t kRefusalMemory = MB(64);
constexpr auto kRefusalTurn = 500ms * kSanitizerSlowdown;
// Listing the most a grade holds, 1999 rows of 204 cells, takes a few hundred milliseconds.
constexpr auto kMostTurn = 2s * kSanitizerAllocationSlowdown;

// The most processor time one turn of the event loop took while `action` ran in a turn of its own and
// the windows drew what it left. Unlike the wall clock it does not stretch on a busy machine.
std::chrono::milliseconds LongestTurn(const std::function<void()>& action)
{
    constexpr int kDrawingTurns = 10;
    bool done = false;
    QTimer::singleShot(0, [&] {
        action();
        done = true;
    });
    EventLoopTurns turns;
    for (int turn = 0; !done || turn < kDrawingTurns; ++turn)
        turns.turn();
    return turns.work;
}

// What the case cost, printed for the record beside the bounds.
void Print(const char* what, std::chrono::milliseconds turn, std::int64_t memory)
{
    std::cout << what << ": longest turn " << turn.count()
              << " ms of work, memory +" << (memory >> 20) << " MB\n";
}

QString RefusalText(const std::string& path, const std::string& reason)
{
    return QString::fromStdString(path + "：" + reason + "，请检查");
}

class OversizedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("qmk.ini", qmk::JoinGbkLines({"[LastTime]", "grade=初一", "subject=数学", "cardtype=100题答题卡竖选",
                                                "[GradeStudentInfoIn]", "1=初一"}));
        dir.write("StudentInfo/初一.csv", qmk::JoinGbkLines({"考号,姓名,班级", "1001,张三,1"}));
        dir.write("data/初一/LastExamKeys.csv", qmk::JoinGbkLines({"2024年-3月-8号,初一,数学", "1,A,单选,2.0"}));
    }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
};

} // namespace

// The rows an earlier resume listed stay, even where the teacher would agree to clear them.
TEST_F(OversizedWindows, TheCameraWindowRefusesABackupBeyondAGradeAndKeepsTheRowsItLists)
{
    CCameraGradingDlg dlg;
    dlg.show();
    dir.write("earlier.bak", oversized::Backup(2, 3, "张三"));
    dlg.OpenBackup("earlier.bak");
    ASSERT_EQ(dlg.Results().rowCount(), 3);
    const auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1013"));

    for (const oversized::Refused& file :
         oversized::RefusedFiles(&oversized::Backup, oversized::kBackupFirstRowLine, oversized::kBackupFixedColumns)) {
        SCOPED_TRACE(file.what);
        dir.write("interrupt.bak", file.bytes);
        messages.answerNext(qmk::MsgResult::Ok);
        const PeakMemoryGrowth memory;
        const auto turn = LongestTurn([&] { dlg.OpenBackup("interrupt.bak"); });
        Print(file.what, turn, memory.bytes());
        EXPECT_LT(memory.bytes(), kRefusalMemory);
        EXPECT_LT(turn, kRefusalTurn);
        EXPECT_EQ(messages.texts().back(), RefusalText("interrupt.bak", file.reason));
        EXPECT_EQ(dlg.Results().rowCount(), 3);
        EXPECT_EQ(dlg.Results().cell(0, 1), "100003");
        EXPECT_EQ(list->rowCount(), 3);
        EXPECT_EQ(list->columnCount(), 7);
    }

    dir.write("interrupt.bak", oversized::Backup(oversized::kMostQuestions, oversized::kMostRows, "学生"));
    messages.answerNext(qmk::MsgResult::Ok);
    const PeakMemoryGrowth memory;
    const auto turn = LongestTurn([&] { dlg.OpenBackup("interrupt.bak"); });
    Print("the most a grade holds", turn, memory.bytes());
    EXPECT_LT(turn, kMostTurn);
    EXPECT_EQ(messages.texts().back(), QStringLiteral("成功导入备份数据"));
    EXPECT_EQ(list->rowCount(), oversized::kMostRows);
    EXPECT_EQ(list->columnCount(), 5 + oversized::kMostQuestions);
}

// The correction window lists nothing of a refused file and cannot save over it: the file stays whole.
TEST_F(OversizedWindows, TheCorrectionAndReportWindowsRefuseAResultFileBeyondAGrade)
{
    const std::string path = "data/初一/result.csv";
    for (const oversized::Refused& file :
         oversized::RefusedFiles(&oversized::ResultFile, oversized::kResultFileFirstRowLine,
                                 oversized::kResultFileFixedColumns)) {
        SCOPED_TRACE(file.what);
        dir.write(path, file.bytes);
        const PeakMemoryGrowth memory;
        std::unique_ptr<CResultCorrectDlg> correction;
        std::unique_ptr<CReportExportDlg> report;
        const auto correctionTurn = LongestTurn([&] {
            correction = std::make_unique<CResultCorrectDlg>();
            correction->show();
        });
        const auto reportTurn = LongestTurn([&] {
            report = std::make_unique<CReportExportDlg>();
            report->show();
        });
        Print(file.what, std::max(correctionTurn, reportTurn), memory.bytes());
        EXPECT_LT(memory.bytes(), kRefusalMemory);
        EXPECT_LT(correctionTurn, kRefusalTurn);
        EXPECT_LT(reportTurn, kRefusalTurn);
        EXPECT_EQ(messages.texts().mid(messages.texts().size() - 2),
                  QStringList(2, RefusalText(path, file.reason)));
        EXPECT_EQ(correction->findChild<QTableWidget*>(QStringLiteral("1122"))->rowCount(), 0);
        EXPECT_EQ(report->findChild<QTableWidget*>(QStringLiteral("1059"))->rowCount(), 0);
        auto* save = correction->findChild<QPushButton*>(QStringLiteral("1124"));
        save->click();
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(qmk::ReadFileBytes(path), file.bytes);
    }

    dir.write(path, oversized::ResultFile(oversized::kMostQuestions, oversized::kMostRows, "学生"));
    std::unique_ptr<CResultCorrectDlg> correction;
    const PeakMemoryGrowth memory;
    const auto turn = LongestTurn([&] {
        correction = std::make_unique<CResultCorrectDlg>();
        correction->show();
    });
    Print("the most a grade holds", turn, memory.bytes());
    EXPECT_LT(turn, kMostTurn);
    EXPECT_EQ(correction->findChild<QTableWidget*>(QStringLiteral("1122"))->rowCount(), oversized::kMostRows);
    EXPECT_TRUE(correction->findChild<QPushButton*>(QStringLiteral("1124"))->isEnabled());
}
