// Files replaced through a temporary file: whole or not at all, and readable by the same people as before.
#include "ReplacementFile.h"
#include "TextFile.h"

#include "FileMode.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

using qmk::NewFileAccess;

TEST(WriteFileAtomically, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheAccessAsked)
{
    ScopedWorkDir dir;
    const ScopedUmask umask(022);
    const struct {
        int before; // -1: no file yet
        NewFileAccess access;
        int after;
    } cases[] = {
        {0600, NewFileAccess::Ordinary, 0600},  {0664, NewFileAccess::Ordinary, 0664}, // the umask takes nothing
        {0444, NewFileAccess::Ordinary, 0444},  {0640, NewFileAccess::OwnerOnly, 0640},
        {-1, NewFileAccess::Ordinary, 0644},    {-1, NewFileAccess::OwnerOnly, 0600},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("file.txt");
        if (c.before >= 0) {
            dir.write("file.txt", "old");
            std::filesystem::permissions("file.txt", static_cast<std::filesystem::perms>(c.before));
        }
        ASSERT_TRUE(qmk::WriteFileAtomically("file.txt", "new", c.access)) << std::oct << c.before;
        EXPECT_EQ(qmk::ReadFileBytes("file.txt"), "new") << std::oct << c.before;
        EXPECT_EQ(PermissionsOf("file.txt"), c.after) << std::oct << c.before;
        EXPECT_FALSE(std::filesystem::exists("file.txt.tmp"));
    }
}

// The secret is on disk before the rename: no one may read it there who cannot read the file it replaces,
// not even through a temporary file an interrupted save left readable.
TEST(ReplacementFile, IsNeverMoreReadableThanTheFileItReplaces)
{
    ScopedWorkDir dir;
    const ScopedUmask umask(0);
    dir.write("account.qmk", "old");
    std::filesystem::permissions("account.qmk", std::filesystem::perms::owner_read);
    dir.write("account.qmk.tmp", "stale");
    std::filesystem::permissions("account.qmk.tmp", std::filesystem::perms::all);

    qmk::ReplacementFile file("account.qmk.tmp", "account.qmk", NewFileAccess::Ordinary);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(PermissionsOf("account.qmk.tmp"), 0600);
    ASSERT_TRUE(file.write("secret"));
    ASSERT_TRUE(file.replaceTarget());
    EXPECT_EQ(PermissionsOf("account.qmk"), 0400);
    EXPECT_EQ(qmk::ReadFileBytes("account.qmk"), "secret");
}

TEST(ReplacementFile, AnUnfinishedOrFailedReplacementLeavesTheTargetAndNoFile)
{
    ScopedWorkDir dir;
    dir.write("target", "old");
    {
        qmk::ReplacementFile file("target.tmp", "target", NewFileAccess::Ordinary);
        ASSERT_TRUE(file.write("new"));
    }
    std::filesystem::create_directory("folder");
    {
        qmk::ReplacementFile file("folder.tmp", "folder", NewFileAccess::Ordinary);
        EXPECT_FALSE(file.replaceTarget());
    }
    EXPECT_FALSE(qmk::WriteFileAtomically("missing/target", "new"));
    EXPECT_EQ(qmk::ReadFileBytes("target"), "old");
    EXPECT_TRUE(std::filesystem::is_empty("folder"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
}

} // namespace
