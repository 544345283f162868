// The running backup: key lines per kind and judge mode, the record part, the written file, and the
// writer that writes it off the window's thread.
#include "BackupFile.h"
#include "BackupRestore.h"
#include "BackupWriter.h"
#include "GoldenExam.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <random>
#include <thread>

TEST(BackupFile, KeyLineFormsFollowTheJudgeModeNotTheKind)
{
    ScopedWorkDir dir;
    CQMKApp app;
    struct Case {
        const char* answer;
        const char* kind;
        const char* judge;
        float score;
        float partial;
        const char* line;
    };
    const Case cases[] = {
        {"A", "单选", "", 1.0f, 0.0f, "1 S A 1.0"},
        {"BCD", "多选", "严格判断", 2.0f, 0.0f, "1 M BCD 2.0 SC 0.0"},
        {"ACD", "多选", "允许漏选", 2.0f, 1.0f, "1 M ACD 2.0 MA 1.0"},
        {"A", "单选", "-", 2.0f, 0.0f, "1 S A 2.0 MA 0.0"},
        {"AB", "多选", "", 3.5f, 1.0f, "1 M AB 3.5"},
        {"AB", "", "", 3.0f, 0.0f, "1 M AB 3.0"},
    };
    app.m_nQuestionCount = 1;
    for (const auto& c : cases) {
        golden::SetSlot(app, 1, 1, c.answer, c.kind, c.score, c.judge, c.partial);
        const auto lines = BackupFileLines(app, golden::Table(app, {}));
        EXPECT_EQ(lines.front(), c.line);
    }
}

TEST(BackupFile, WritesKeyRecordsAndRowsInListOrder)
{
    ScopedWorkDir dir;
    CQMKApp app;
    golden::SetKey(app);
    EXPECT_FALSE(WriteBackup(app, golden::Table(app)));
    EXPECT_EQ(golden::Bytes("interrupt.bak"), golden::Gbk({
                                                  "1 S A 2.0 MA 0.0",
                                                  "2 M BCD 4.0 SC 0.0",
                                                  "3 M AC 4.0 MA 2.0",
                                                  "阅卷记录",
                                                  "序号,考号,姓名,班级,总分,第1题,第2题,第3题",
                                                  "3,1003,王五,2,2.0,A,【BC】,【漏选】",
                                                  "2,1002,李四,1,6.0,【B】,BCD,(A)",
                                                  "1,1001,张三,1,10.0,A,BCD,AC",
                                              }));

    EXPECT_EQ(BackupFileLines(app, golden::Table(app, {})).size(), 5u);  // key lines, separator, title
    app.m_nQuestionCount = 0;
    EXPECT_EQ(BackupFileLines(app, golden::Table(app, {{"1", "1001", "张三", "1", "0.0"}})),
              (std::vector<std::string>{"阅卷记录", "序号,考号,姓名,班级,总分,", "1,1001,张三,1,0.0,"}));

    std::filesystem::remove("interrupt.bak");
    std::filesystem::create_directory("interrupt.bak");  // a folder cannot be replaced by the backup
    const auto failure = WriteBackup(app, golden::Table(app));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "interrupt.bak");
}

namespace {

// The golden exam's list with `students` more rows on top, as a long run leaves it.
ResultTable LongList(const CQMKApp& app, int students)
{
    ResultTable table = golden::Table(app);
    for (int student = 0; student < students; ++student) {
        table.insertTopRow();
        table.setCell(0, ResultTable::kSequence, std::to_string(table.rowCount()));
        table.setCell(0, ResultTable::kExamNumber, std::to_string(2000 + student));
        table.setCell(0, ResultTable::kName, "学生" + std::to_string(student));
        table.setCell(0, ResultTable::kScore, "2.0");
        table.setCell(0, ResultTable::kFirstQuestion, "A");
    }
    return table;
}

} // namespace

// Backups asked for faster than they are written: once flushed, and once its writer has gone, the disk
// holds the last one asked for. One that cannot be written is told, on the writer's thread.
TEST(BackupWriter, TheLastBackupAskedForIsWrittenAndAFailureIsTold)
{
    ScopedWorkDir dir;
    CQMKApp app;
    golden::SetKey(app);
    std::mutex mutex;
    std::vector<FileFailure> failures;
    {
        BackupWriter writer([&](const FileFailure& failure) {
            std::lock_guard lock(mutex);
            failures.push_back(failure);
        });
        for (int students = 1; students <= 50; ++students)
            writer.write(BackupFileLines(app, LongList(app, students)));
        writer.flush();
        EXPECT_EQ(golden::Bytes("interrupt.bak"), qmk::JoinGbkLines(BackupFileLines(app, LongList(app, 50))));

        std::filesystem::remove("interrupt.bak");
        std::filesystem::create_directory("interrupt.bak");
        writer.write(BackupFileLines(app, LongList(app, 51)));
        writer.flush();
        std::lock_guard lock(mutex);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures.front().path, "interrupt.bak");
        std::filesystem::remove("interrupt.bak");
        writer.write(BackupFileLines(app, LongList(app, 52)));
    }
    EXPECT_EQ(golden::Bytes("interrupt.bak"), qmk::JoinGbkLines(BackupFileLines(app, LongList(app, 52))));
}

// A program killed at any moment while its writer replaces the backup of a whole grade again and again
// leaves a backup that 打开备份 reads back whole.
TEST(BackupWriter, AKillAtAnyMomentLeavesABackupThatRestores)
{
    ScopedWorkDir dir;
    CQMKApp app;
    golden::SetKey(app);
    const ResultTable table = LongList(app, 1996);
    ASSERT_FALSE(WriteBackup(app, table));
    std::mt19937 random(54);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            BackupWriter writer({});
            for (;;)
                writer.write(BackupFileLines(app, table));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::optional<std::string> bytes = qmk::ReadFileBytes(BackupFilePath());
        ASSERT_TRUE(bytes) << "kill " << kill;
        std::optional<BackupRestore> backup = BackupRestore::Parse(*bytes).backup;
        ASSERT_TRUE(backup) << "kill " << kill;
        ResultTable restored;
        std::move(*backup).applyRows(restored);
        EXPECT_EQ(restored.rowCount(), table.rowCount()) << "kill " << kill;
    }
}
