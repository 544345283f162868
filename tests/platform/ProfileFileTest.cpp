// The settings-file rules the stored qmk.ini files depend on.
#include "ProfileFile.h"
#include "Gbk.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qmk;
namespace fs = std::filesystem;

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name joins the process id and the test name, so separate runs and separate
        // tests never share a qmk.ini, and remove_all first clears anything a crashed earlier run
        // left behind.
        m_dir = fs::temp_directory_path() / ("qmk-profile-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Nothing creates this file; tests that start with a write exercise creating it from nothing.
    fs::path file() const { return m_dir / "qmk.ini"; }
    // Binary mode keeps every byte as given, so the \r\n endings and non-GBK bytes reach the file
    // unchanged.
    void writeRaw(std::string_view bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
    // An unreadable file yields "<missing>", so a file that vanished fails the comparison instead
    // of matching an expected empty text.
    std::string raw() const { return ReadFileBytes(file()).value_or("<missing>"); }

    fs::path m_dir;
};

TEST_F(ProfileFileTest, ReadsWithDefaultsCaseInsensitiveNamesAndEmptyValues)
{
    // The stored value has a space on each side, yet it must read back as 30.
    writeRaw("[AutoBackupNum]\r\nAutoBackupNum = 30 \r\n[Empty]\r\nEmpty=\r\n");
    const ProfileFile profile(file());
    EXPECT_EQ(profile.readInt("autobackupnum", "AutoBackUpNum", 50), 30);
    // A key that exists with an empty value returns the empty string; only a missing section, key
    // or file gives the default.
    EXPECT_EQ(profile.readString("Empty", "Empty", "null", 20), "");
    EXPECT_EQ(profile.readString("Missing", "Missing", "null", 20), "null");
    EXPECT_EQ(profile.readString("AutoBackupNum", "Other", "dflt", 20), "dflt");
    EXPECT_EQ(ProfileFile(m_dir / "absent.ini").readString("A", "A", "null", 20), "null");
}

TEST_F(ProfileFileTest, IntegersTakeLeadingDigits)
{
    writeRaw("[N]\r\na=30\r\nb=\r\nc=abc\r\nd=12x\r\ne=-7\r\n");
    const ProfileFile profile(file());
    // Traced: "12x" gives 12, "abc" and the empty value give 0, "-7" gives -7, and only the absent
    // key f falls back to 99.
    const std::pair<const char*, int> cases[] = {{"a", 30}, {"b", 0}, {"c", 0}, {"d", 12}, {"e", -7}, {"f", 99}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(profile.readInt("N", key, 99), expected) << key;
}

TEST_F(ProfileFileTest, ValuesAreCutInGbkBytesWithoutSplittingACharacter)
{
    const ProfileFile profile(file());
    ASSERT_TRUE(profile.write("GradeList", "1", "初一年级一班"));
    // Six characters of two GBK bytes each make 12 bytes, which fit in a size of 13; a size of 12
    // leaves 11 bytes, which would end inside the sixth character, so only five come back.
    EXPECT_EQ(profile.readString("GradeList", "1", "null", 13), "初一年级一班"); // 12 bytes fit
    EXPECT_EQ(profile.readString("GradeList", "1", "null", 12), "初一年级一");   // 11 bytes: stops before a half
}

TEST_F(ProfileFileTest, WritesKeepOtherLinesAndStoreGbkCrLf)
{
    writeRaw("; comment\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    const ProfileFile profile(file());
    // Section "a" matches the existing [A] and replaces the line x=1, but the key is written with
    // the new spelling, X.
    ASSERT_TRUE(profile.write("a", "X", "年级"));
    // A new key in an existing section goes after that section's last key, ahead of the blank
    // line.
    ASSERT_TRUE(profile.write("A", "z", "3"));
    // An unknown section is appended at the end, and an empty value is stored as "w=" rather than
    // treated as a deletion.
    ASSERT_TRUE(profile.write("C", "w", ""));
    EXPECT_EQ(raw(), "; comment\r\n[A]\r\nX=" + ToGbk("年级") + "\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=\r\n");
    EXPECT_EQ(profile.readString("C", "w", "null", 10), "");
}

TEST_F(ProfileFileTest, WritesKeepTheBytesOfLinesTheyDoNotChange)
{
    // Bytes that are not GBK (a hand-edited file, a stray byte) must survive a write elsewhere.
    const std::string untouched = "[CardTypeList]\r\n1=\xFF\xFE" "card\r\n2=\xE6\x88\x90\xE7\xBB\xA9\r\n";
    writeRaw(untouched + "[LastTime]\r\ngrade=old\r\n");
    const ProfileFile profile(file());
    ASSERT_TRUE(profile.write("LastTime", "grade", "初一"));
    // Passing std::nullopt removes the line for key 2, bytes and all.
    ASSERT_TRUE(profile.write("CardTypeList", "2", std::nullopt));
    EXPECT_EQ(raw(), "[CardTypeList]\r\n1=\xFF\xFE" "card\r\n[LastTime]\r\ngrade=" + ToGbk("初一") + "\r\n");
}

TEST_F(ProfileFileTest, WritingNoValueDeletesOnlyThatKey)
{
    const ProfileFile profile(file());
    // Twenty-six keys are written and twenty-five are deleted, so the section is left holding one
    // key.
    for (int key = 1; key <= 26; ++key)
        profile.write("GradeList", std::to_string(key), "g" + std::to_string(key));
    for (int key = 1; key <= 25; ++key)
        profile.write("GradeList", std::to_string(key), std::nullopt);
    EXPECT_EQ(profile.readString("GradeList", "1", "null", 13), "null");
    EXPECT_EQ(profile.readString("GradeList", "26", "null", 13), "g26");
    // Deleting from a section that does not exist still reports success.
    EXPECT_TRUE(profile.write("Nothing", "here", std::nullopt));
    // No qmk.ini.tmp may be left next to the file after any of these writes.
    EXPECT_FALSE(fs::exists(m_dir / "qmk.ini.tmp"));
}

TEST_F(ProfileFileTest, OnlyTheFirstOfTwoSectionsOfOneNameCounts)
{
    // A hand-merged file: a key deleted or written through the first section must not live on in the second.
    writeRaw("[GradeList]\r\n1=a\r\n[Other]\r\nk=v\r\n[gradelist]\r\n2=b\r\n");
    const ProfileFile profile(file());
    // Section names match without regard to case, so [gradelist] is the same section as
    // [GradeList]; because only the first copy counts, its 2=b is never seen.
    EXPECT_EQ(profile.readString("GradeList", "2", "null", 13), "null");
    ASSERT_TRUE(profile.write("GradeList", "2", "c"));
    EXPECT_EQ(profile.readString("GradeList", "2", "null", 13), "c");
    ASSERT_TRUE(profile.write("GradeList", "2", std::nullopt));
    EXPECT_EQ(profile.readString("GradeList", "2", "null", 13), "null");
    EXPECT_EQ(profile.readString("Other", "k", "null", 13), "v");
}

TEST_F(ProfileFileTest, AFailedWriteReportsFailure)
{
    // Nothing can write qmk.ini while a directory holds its path, so write must return false.
    fs::create_directory(file()); // a folder where the file should be
    EXPECT_FALSE(ProfileFile(file()).write("A", "b", "c"));
}

} // namespace
