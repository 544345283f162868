// The mark file's lines: seven numbers, the option taken from the code, three-byte line ends.
#include "MarkFile.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <array>

TEST(MarkFile, OneLinePerCodedEntryInTableOrderEndingInCrCrLf)
{
    std::array<MarkPoint, kMarkTableSize> table{};
    table[718] = {718, 100, 200, 132, 230, true};
    table[11] = {11, 5, 6, 37, 38, false};
    table[2003] = {0, 1, 1, 2, 2, true};  // no code: not a mark
    EXPECT_EQ(MarkFileBytes(table), "11,1,5,6,37,38,0\r\r\n718,8,100,200,132,230,1\r\r\n");

    ScopedWorkDir dir;
    EXPECT_FALSE(WriteMarkFile(table, "初一", "0012"));  // the picture folder is never created here
    std::filesystem::create_directories("data/初一/bmps");
    for (const char* refused : {"", "../x", "a/b"})
        EXPECT_FALSE(WriteMarkFile(table, refused, "0012")) << refused;
    EXPECT_FALSE(WriteMarkFile(table, "初一", "../0012"));
    ASSERT_TRUE(WriteMarkFile(table, "初一", "0012"));
    EXPECT_EQ(qmk::ReadFileBytes("data/初一/bmps/0012.qmk"), MarkFileBytes(table));
}
