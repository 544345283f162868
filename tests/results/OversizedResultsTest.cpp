// Backups, result.csv, mark files and LastExamKeys.csv of any size cost what the program keeps of them:
// a grade's results beyond what a grade can hold are refused, and the files read in part are read no
// further.
#include "AnswerKeyFile.h"
#include "BackupRestore.h"
#include "CorrectionFiles.h"
#include "CpuTime.h"
#include "GradeResultFiles.h"
#include "MarkFile.h"
#include "OversizedResults.h"
#include "PeakMemory.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <chrono>

using oversized::MB;

namespace {

// What a refused file costs: its bytes (at most 32 MB are read) and a few megabytes beyond them at most.
constexpr std::int64_t kRefusalMemory = MB(48);

std::string RefusalText(const char* path, const std::string& reason)
{
    return std::string(path) + "：" + reason + "，请检查";
}

} // namespace

// The resume refuses a backup before it asks to clear the list, so the rows listed and the exam stay.
TEST(OversizedBackup, TheMostAGradeHoldsIsResumedAndAnythingBeyondIsRefusedBeforeAnythingChanges)
{
    ScopedWorkDir dir;
    CQMKApp app;
    app.m_nQuestionCount = 2;
    ResultTable table;
    table.setTitles(ResultTable::FixedTitles());
    table.insertTopRow();
    table.setCell(0, ResultTable::kExamNumber, "2001");
    int asked = 0;
    const auto agreeToClear = [&] {
        ++asked;
        return true;
    };

    for (const oversized::Refused& file :
         oversized::RefusedFiles(&oversized::Backup, oversized::kBackupFirstRowLine, oversized::kBackupFixedColumns)) {
        SCOPED_TRACE(file.what);
        dir.write("interrupt.bak", file.bytes);
        const PeakMemoryGrowth memory;
        const BackupRestore::Result result = BackupRestore::Restore("interrupt.bak", app, table, agreeToClear);
        EXPECT_LT(memory.bytes(), kRefusalMemory);
        EXPECT_EQ(result.message, RefusalText("interrupt.bak", file.reason));
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.cell(0, ResultTable::kExamNumber), "2001");
        EXPECT_EQ(table.columnCount(), 5);
        EXPECT_EQ(app.m_nQuestionCount, 2);
        EXPECT_FALSE(app.m_bKeyEntered);
    }

    dir.write("interrupt.bak", oversized::Backup(oversized::kMostQuestions, oversized::kMostRows, "学生"));
    const auto started = ThreadCpuTime();
    BackupRestore::Restore("interrupt.bak", app, table, agreeToClear);
    EXPECT_LT(ThreadCpuTime() - started, std::chrono::seconds(1) * kSanitizerSlowdown);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table.rowCount(), oversized::kMostRows);
    EXPECT_EQ(table.columnCount(), 5 + oversized::kMostQuestions);
    EXPECT_EQ(table.cell(0, 5 + oversized::kMostQuestions - 1), "【ABCDEFGH】");
}

// The report window reads result.csv as ReadGradeResultFile does, the correction window as
// LoadCorrectionList does (and the essay window and the collaboration client the same way). The refusals
// are measured first: under the sanitizers what the largest list leaves behind would count for them.
TEST(OversizedResultFile, TheMostAGradeHoldsIsListedAndAnythingBeyondIsRefused)
{
    ScopedWorkDir dir;
    const char* const path = "data/初一/result.csv";
    for (const oversized::Refused& file :
         oversized::RefusedFiles(&oversized::ResultFile, oversized::kResultFileFirstRowLine,
                                 oversized::kResultFileFixedColumns)) {
        SCOPED_TRACE(file.what);
        dir.write(path, file.bytes);
        const PeakMemoryGrowth memory;
        const qmk::FileRead<qmk::ResultFileContent> read = qmk::ReadGradeResultFile("初一");
        const qmk::CorrectionListLoad load = qmk::LoadCorrectionList("初一", true);
        EXPECT_LT(memory.bytes(), kRefusalMemory);
        EXPECT_FALSE(read.content);
        EXPECT_EQ(read.failure, RefusalText(path, file.reason));
        EXPECT_EQ(load.failure, RefusalText(path, file.reason));
        EXPECT_EQ(load.list.rowCount() + load.list.hiddenRowCount(), 0);
    }

    dir.write(path, oversized::ResultFile(oversized::kMostQuestions, oversized::kMostRows, "学生"));
    const qmk::FileRead<qmk::ResultFileContent> most = qmk::ReadGradeResultFile("初一");
    ASSERT_TRUE(most.content) << most.failure;
    EXPECT_EQ(most.content->rows.size(), static_cast<std::size_t>(oversized::kMostRows));
    EXPECT_EQ(most.content->rows.back().answerCell(oversized::kMostQuestions), "【ABCDEFGH】");
    const qmk::CorrectionListLoad listed = qmk::LoadCorrectionList("初一", false);
    EXPECT_FALSE(listed.failure);
    EXPECT_EQ(listed.list.rowCount(), oversized::kMostRows);
    EXPECT_EQ(listed.list.questionColumnCount(), oversized::kMostQuestions);
}

// A mark file counts its first 800 lines and LastExamKeys.csv its first 199 key lines: what follows,
// or a line that never ends, costs nothing. Empty lines, or lines of commas, at the end of the key are
// none of its slots.
TEST(OversizedPartlyReadFiles, MarkAndKeyFilesAreReadNoFurtherThanTheirLinesKept)
{
    ScopedWorkDir dir;
    const std::string newlines(8 << 20, '\n');
    const std::string commas(8 << 20, ',');
    for (const std::string* rest : {&newlines, &commas}) {
        dir.write("1001.qmk", "11,1,10,10,20,20,1\r\r\n" + *rest);
        dir.write("LastExamKeys.csv", "2024,A,B\r\n1,A,S,1.0\r\n" + *rest);
        const PeakMemoryGrowth memory;
        const std::optional<qmk::CorrectionMarks> marks = qmk::ReadMarkFile("1001.qmk");
        const std::optional<qmk::AnswerKeyFileContent> key = qmk::ReadAnswerKeyFile("LastExamKeys.csv");
        EXPECT_LT(memory.bytes(), MB(16)) << (rest == &commas ? "commas" : "newlines");
        ASSERT_TRUE(marks && key);
        EXPECT_EQ(marks->front().nCode, 11);
        EXPECT_EQ(marks->size(), rest == &newlines ? 800u : 2u);
        EXPECT_EQ(key->slots.front(), (std::vector<std::string>{"1", "A", "S", "1.0"}));
        EXPECT_EQ(key->slots.size(), 1u);
    }
}
