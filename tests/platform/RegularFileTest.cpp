// How a file is opened for reading: once, without waiting, a regular file only, and read as it was opened.
#include "RegularFile.h"
#include "TextFile.h"

#include "ScopedWorkDir.h"
#include "WithoutWaiting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Opening = qmk::RegularFile::Opening;

TEST(RegularFile, OpensARegularFileOnlyAndSaysWhyNot)
{
    ScopedWorkDir dir;
    dir.write("roster.csv", "0101,Tavrin,1\r\n");
    std::filesystem::create_directory("folder.csv");
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    const struct {
        const char* path;
        Opening opening;
    } cases[] = {
        {"roster.csv", Opening::Opened},
        {"none.csv", Opening::Missing},
        {"roster.csv/none.csv", Opening::Missing},
        {"folder.csv", Opening::NotARegularFile},
        {"pipe.csv", Opening::NotARegularFile},  // opening it to read it would wait for a writer
    };
    for (const auto& c : cases) {
        const std::optional<Opening> opening =
            WithoutWaiting<Opening>([&] { return qmk::RegularFile(c.path).opening(); }, "pipe.csv");
        EXPECT_EQ(opening, c.opening) << c.path;
        const std::optional<std::optional<std::string>> bytes =
            WithoutWaiting<std::optional<std::string>>([&] { return qmk::ReadFileBytes(c.path); }, "pipe.csv");
        ASSERT_TRUE(bytes) << c.path << " still waiting";
        EXPECT_EQ(bytes->has_value(), c.opening == Opening::Opened) << c.path;
    }
}

// What is read is the file as opened, with its size then, in the pieces asked for; a file put in its
// place after the open is not read.
TEST(RegularFile, ReadsTheFileItOpenedInThePiecesAsked)
{
    ScopedWorkDir dir;
    dir.write("result.csv", "title\r\n1001\r\n");
    qmk::RegularFile file("result.csv");
    ASSERT_EQ(file.opening(), Opening::Opened);
    EXPECT_EQ(file.size(), 13u);
    ASSERT_TRUE(qmk::WriteFileAtomically("result.csv", "replaced"));
    EXPECT_EQ(file.read(7), "title\r\n");
    EXPECT_EQ(file.read(100), "1001\r\n");
    EXPECT_EQ(file.read(100), "");
    EXPECT_EQ(qmk::ReadFileHead("result.csv", 3), "rep");
    EXPECT_EQ(qmk::RegularFile("none.csv").read(100), std::nullopt);
}

} // namespace
