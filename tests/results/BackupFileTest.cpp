// The running backup: key lines per kind and judge mode, the record part, and the written file.
#include "BackupFile.h"
#include "GoldenExam.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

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
