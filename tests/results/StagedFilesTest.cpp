// Files replaced together: each keeps its permissions, and a new one gets the ordinary mode.
#include "StagedFiles.h"

#include "FileMode.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

TEST(StagedFiles, EveryReplacedFileKeepsItsPermissions)
{
    ScopedWorkDir dir;
    // With umask 022, a newly created file gets 0644, which LastExamKeys.csv must end up with.
    const ScopedUmask umask(022);
    dir.write("result.csv", "old");
    // Owner read and write only (0600), a mode that differs from the default, so keeping it can be
    // seen.
    std::filesystem::permissions("result.csv", std::filesystem::perms::owner_read
                                                   | std::filesystem::perms::owner_write);
    {
        StagedFiles files;
        ASSERT_TRUE(files.stage("result.csv", "new result"));
        ASSERT_TRUE(files.stage("LastExamKeys.csv", "new keys"));
        // Staging does not touch the original; it changes only at commit.
        EXPECT_EQ(qmk::ReadFileBytes("result.csv"), "old");
        ASSERT_TRUE(files.commit());
    }
    EXPECT_EQ(qmk::ReadFileBytes("result.csv"), "new result");
    EXPECT_EQ(PermissionsOf("result.csv"), 0600);
    EXPECT_EQ(PermissionsOf("LastExamKeys.csv"), 0644);
    // Only the two target files are left, with no staged copies.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
}
