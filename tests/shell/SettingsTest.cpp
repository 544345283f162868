// Settings access and the shared file utilities.
#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "SettingsList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qmk;
namespace fs = std::filesystem;

TEST(ReadIniString, EmptyDefaultNamesTheSection)
{
    ScopedWorkDir dir;
    // A missing key with an empty default gives a message naming the section. Section and key
    // match whatever their letter case. A 150-byte value comes back cut to 99 bytes.
    EXPECT_EQ(ReadIniString("qmk.ini", "PicCut", "PicCut", "", 0), "获取PicCut设置失败");
    WriteIniString("qmk.ini", "PicCut", "PicCut", "TRUE");
    EXPECT_EQ(ReadIniString("qmk.ini", "piccut", "PICCUT", "", 0), "TRUE");
    WriteIniString("qmk.ini", "PicCut", "PicCut", std::string(150, 'x'));
    EXPECT_EQ(ReadIniString("qmk.ini", "PicCut", "PicCut", "", 0).size(), 99u);
}

TEST(ValidGroupName, RefusesNamesThatWouldLeaveTheirFolder)
{
    // Blanks around the name are trimmed. "初一年级一班" is 12 bytes and passes, while one more
    // character is refused. Also refused: dot names, separators, tabs, the emoji and "null".
    EXPECT_EQ(ValidGroupName(" 初一 "), "初一");
    EXPECT_EQ(ValidGroupName("初一年级一班"), "初一年级一班"); // 12 bytes
    for (const char* bad : {"", " ", ".", "..", "a/b", "a\\b", "x..y", "a\tb", "初一年级一班二", "a😀", "null"})
        EXPECT_FALSE(ValidGroupName(bad)) << bad;
}

TEST(DeleteFolderTree, RemovesEverythingInsideDataAndNothingOutside)
{
    ScopedWorkDir dir;
    dir.write("data/初一/bmps/1001.bmp", "x");
    dir.write("data/初一/sub/readonly.txt", "x");
    dir.write("outside/keep.txt", "keep");
    ::chmod("data/初一/sub", S_IRUSR | S_IXUSR);
    fs::create_directory_symlink(dir.path() / "outside", "data/初一/link");

    EXPECT_TRUE(DeleteFolderTree("data/初一"));
    EXPECT_FALSE(fs::exists("data/初一"));
    EXPECT_TRUE(fs::exists("outside/keep.txt"));
    // A folder that does not exist counts as deleted.
    EXPECT_TRUE(DeleteFolderTree("data/missing")); // nothing there: nothing happens

    // Every path not strictly inside data is refused, including data itself and paths climbing out
    // with "..".
    for (const char* refused : {"data/..", "data/.", "data", "StudentInfo", "outside", "data/../outside", "/tmp"})
        EXPECT_FALSE(DeleteFolderTree(refused)) << refused;
    EXPECT_TRUE(fs::exists("outside/keep.txt"));
    EXPECT_TRUE(fs::exists("data"));
}

TEST(RefreshBackground, OnlyActsWhenTheSwitchIsOn)
{
    ScopedWorkDir dir;
    CQMKApp app;
    int repaints = 0;
    // The hook counts repaints. It is cleared at the end so no later call reaches this lambda
    // after `repaints` is gone.
    SetBackgroundRepaintHook([&] { ++repaints; });
    app.m_bBackGroundChange = false;
    app.m_strBackGroundPic = "images/7.bmp";
    RefreshBackground();
    EXPECT_EQ(app.m_strBackGroundPic, "images/7.bmp");
    EXPECT_EQ(repaints, 0);
    app.m_bBackGroundChange = true;
    // With the switch on, the picture goes back to images/1.bmp and exactly one repaint follows.
    RefreshBackground();
    EXPECT_EQ(app.m_strBackGroundPic, "images/1.bmp");
    EXPECT_EQ(repaints, 1);
    SetBackgroundRepaintHook({});
}

TEST(SettingsList, ReadsWritesAndRegistersNumberedKeys)
{
    ScopedWorkDir dir;
    // The file is written in GBK, as the program reads it.
    dir.write("qmk.ini", ToGbk("[GradeList]\r\n1=初一\r\n2=null\r\n3=a/b\r\n4=初二\r\n26=初九\r\n"));
    const ProfileFile file = SettingsFile();
    // Keys 1 to 25 are read, so key 26 is not. GroupNames drops "null" and "a/b"; Any drops only
    // "null".
    EXPECT_EQ(ReadSettingsList(file, "GradeList", 25, 13, ListNames::GroupNames),
              (std::vector<std::string>{"初一", "初二"}));
    EXPECT_EQ(ReadSettingsList(file, "GradeList", 25, 13, ListNames::Any),
              (std::vector<std::string>{"初一", "a/b", "初二"}));

    // Writing two names replaces keys 1 and 2, and keys 3 and 4 disappear. Reading 30 keys then
    // reaches key 26, which is still there.
    WriteSettingsList(file, "GradeList", {"高一", "高二"});
    EXPECT_EQ(ReadSettingsList(file, "GradeList", 30, 13, ListNames::Any),
              (std::vector<std::string>{"高一", "高二", "初九"})); // key 26 is never touched

    // Registering a name already listed succeeds without adding it twice, so 初二 takes key 2.
    EXPECT_TRUE(RegisterInSettingsList(file, "GradeStudentInfoIn", "初一"));
    EXPECT_TRUE(RegisterInSettingsList(file, "GradeStudentInfoIn", "初一"));
    EXPECT_TRUE(RegisterInSettingsList(file, "GradeStudentInfoIn", "初二"));
    EXPECT_EQ(file.readString("GradeStudentInfoIn", "2", "null", 13), "初二");
    RemoveFromSettingsList(file, "GradeStudentInfoIn", "初一", 10);
    EXPECT_EQ(ReadSettingsList(file, "GradeStudentInfoIn", 25, 13, ListNames::GroupNames),
              (std::vector<std::string>{"初二"}));
    // With all 25 keys taken, registering refuses.
    for (int i = 0; i < 25; ++i)
        file.write("Full", std::to_string(i + 1), "g" + std::to_string(i));
    EXPECT_FALSE(RegisterInSettingsList(file, "Full", "new"));

    // A folder in the file's place makes the write fail, and registration reports false.
    std::filesystem::create_directory("unwritable.ini"); // a folder where the file should be
    EXPECT_FALSE(RegisterInSettingsList(ProfileFile("unwritable.ini"), "GradeStudentInfoIn", "初一"));
}
