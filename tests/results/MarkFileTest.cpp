// The mark file: its writer's lines and three-byte line ends, and its reader's records.
#include "MarkFile.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <array>

TEST(MarkFile, OneLinePerCodedEntryInTableOrderEndingInCrCrLf)
{
    std::array<MarkPoint, kMarkTableSize> table{};
    // The fields after the index are the code, four corners and filled. The expected line writes
    // the code's last digit second: 718 gives 8 and 11 gives 1.
    table[718] = {718, 100, 200, 132, 230, true};
    table[11] = {11, 5, 6, 37, 38, false};
    table[2003] = {0, 1, 1, 2, 2, true};  // no code: not a mark
    // Entries come out in table order, so index 11 precedes 718 even though it was set later.
    // Filled writes 1 and unfilled writes 0.
    EXPECT_EQ(qmk::MarkFileBytes(table), "11,1,5,6,37,38,0\r\r\n718,8,100,200,132,230,1\r\r\n");

    ScopedWorkDir dir;
    EXPECT_FALSE(qmk::WriteMarkFile(table, "初一", "0012"));  // the picture folder is never created here
    std::filesystem::create_directories("data/初一/bmps");
    // Even with the folder present, empty, parent-climbing and nested grade names are still
    // refused.
    for (const char* refused : {"", "../x", "a/b"})
        EXPECT_FALSE(qmk::WriteMarkFile(table, refused, "0012")) << refused;
    EXPECT_FALSE(qmk::WriteMarkFile(table, "初一", "../0012"));
    ASSERT_TRUE(qmk::WriteMarkFile(table, "初一", "0012"));
    // The file lands at data/<grade>/bmps/<sheet>.qmk and holds exactly the bytes that
    // MarkFileBytes builds.
    EXPECT_EQ(qmk::ReadFileBytes("data/初一/bmps/0012.qmk"), qmk::MarkFileBytes(table));

    const std::optional<qmk::CorrectionMarks> read = qmk::ReadMarkFile("data/初一/bmps/0012.qmk");
    ASSERT_TRUE(read);
    // Reading keeps the two written lines in order, so index 1 is code 718, with option 8 read
    // back from the second field.
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].nCode, 718);
    EXPECT_EQ((*read)[1].nOption, 8);
    EXPECT_EQ((*read)[1].x2, 132);
    EXPECT_EQ((*read)[1].y2, 230);
    EXPECT_TRUE((*read)[1].bFilled);
    EXPECT_FALSE(qmk::ReadMarkFile("data/初一/bmps/none.qmk"));
}

TEST(MarkFile, EveryLineIsARecordReadTheAtoiWayUpToTheLimit)
{
    const qmk::CorrectionMarks marks = qmk::ParseMarkFile("21,1,1,2,3,4,1\r\r\n"
                                                          "22,x,5,6\r\n"          // short: the rest reads 0
                                                          "\n"                    // an empty record
                                                          " 23,3,7,8,9,10,2 \r\n");  // blanks; any non-zero fills
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_TRUE(marks[0].bFilled);
    EXPECT_EQ(marks[1].nCode, 22);
    EXPECT_EQ(marks[1].nOption, 0);
    EXPECT_EQ(marks[1].x1, 5);
    EXPECT_EQ(marks[1].y2, 0);
    EXPECT_FALSE(marks[1].bFilled);
    EXPECT_EQ(marks[2].nCode, 0);
    EXPECT_EQ(marks[3].nCode, 23);
    EXPECT_TRUE(marks[3].bFilled);

    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += std::to_string(10 + i) + ",1,0,0,5,5,1\r\r\n";
    const qmk::CorrectionMarks first = qmk::ParseMarkFile(thousand);
    // Codes start at 10, so ending at 809 means the parser kept 800 lines: 10 + 799.
    ASSERT_EQ(first.size(), static_cast<std::size_t>(qmk::kMarkFileLinesRead));
    EXPECT_EQ(first.back().nCode, 809);
}
