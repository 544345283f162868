// The application object's start-up settings and its key limits.
#include "QMKApp.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

// One start-up case: the qmk.ini text (null for no file) and the three values expected from it.
struct StartupCase {
    const char* ini;
    int codeNum;
    bool background;
    int backupInterval;
};

TEST(CQMKApp, ReadsItsThreeSettingsAtConstruction)
{
    // Without a file, the values are 4, false and 50. "abc" gives 0 while "12x" gives 12. Only
    // "TRUE" in capitals switches the background on. A backup interval of 0 or less falls back to
    // 50.
    const StartupCase cases[] = {
        {nullptr, 4, false, 50},
        {"[CodeNum]\r\nCodeNum=7\r\n", 7, false, 50},
        {"[CodeNum]\r\nCodeNum=abc\r\n", 0, false, 50},
        {"[CodeNum]\r\nCodeNum=12x\r\n", 12, false, 50},
        {"[BackGroundChange]\r\nBackGroundChange=true\r\n", 4, false, 50},
        {"[BackGroundChange]\r\nBackGroundChange=TRUE\r\n", 4, true, 50},
        {"[AutoBackupNum]\r\nAutoBackupNum=30\r\n", 4, false, 30},
        {"[AutoBackupNum]\r\nAutoBackupNum=0\r\n", 4, false, 50},
        {"[AutoBackupNum]\r\nAutoBackupNum=-5\r\n", 4, false, 50},
    };
    for (const auto& c : cases) {
        // A fresh directory per case, with the file written before the app, since the settings are
        // read at construction.
        ScopedWorkDir dir;
        if (c.ini)
            dir.write("qmk.ini", c.ini);
        CQMKApp app;
        EXPECT_EQ(app.m_nCodeNum, c.codeNum) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(app.m_bBackGroundChange, c.background) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(app.m_nAutoBackupNum, c.backupInterval) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(app.m_strBackGroundPic, "images/1.bmp");
        // theApp() refers to the app constructed last.
        EXPECT_EQ(&theApp(), &app);
    }
}

TEST(CQMKApp, KeyHoldsAtMost199QuestionsAndANewEntryClearsEverything)
{
    ScopedWorkDir dir;
    CQMKApp app;
    // Key slots run from 1 to 199: both 0 and 200 are refused.
    EXPECT_FALSE(CQMKApp::IsKeySlot(0));
    EXPECT_TRUE(CQMKApp::IsKeySlot(199));
    EXPECT_FALSE(CQMKApp::IsKeySlot(200));
    EXPECT_EQ(app.m_nMaxQuestion, 199);
    // Asking for 200 leaves 199, while 75 is taken as is.
    app.SetMaxQuestion(200);
    EXPECT_EQ(app.m_nMaxQuestion, 199);
    app.SetMaxQuestion(75);
    EXPECT_EQ(app.m_nMaxQuestion, 75);

    app.m_nQuestionCount = 3;
    app.m_strJudgeMode[2] = "允许漏选";
    app.m_fPartialScore[2] = 1.5f;
    app.m_strLayoutClass = "card20v";
    // Clears count, judge modes, partial scores and layout class, and restores the maximum to 199
    // even though it was lowered to 75.
    app.ResetAnswerKey();
    EXPECT_EQ(app.m_nQuestionCount, 0);
    EXPECT_EQ(app.m_strJudgeMode[2], "");
    EXPECT_EQ(app.m_fPartialScore[2], 0.0f);
    EXPECT_EQ(app.m_strLayoutClass, "");
    EXPECT_EQ(app.m_nMaxQuestion, 199);
}
