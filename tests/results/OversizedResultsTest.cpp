// Mark files and LastExamKeys.csv of any size cost what the program keeps of them: the lines they are
// read for and no more.
#include "AnswerKeyFile.h"
#include "MarkFile.h"
#include "PeakMemory.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

// A mark file counts its first 800 lines and LastExamKeys.csv its first 199 key lines: what follows,
// or a line that never ends, costs nothing.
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
        EXPECT_LT(memory.bytes(), 16 << 20) << (rest == &commas ? "commas" : "newlines");
        ASSERT_TRUE(marks && key);
        EXPECT_EQ(marks->front().nCode, 11);
        EXPECT_EQ(marks->size(), rest == &newlines ? 800u : 2u);
        EXPECT_EQ(key->slots.front(), (std::vector<std::string>{"1", "A", "S", "1.0"}));
        EXPECT_EQ(key->slots.size(), rest == &newlines ? 199u : 2u);
    }
}
