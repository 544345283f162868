// The backup interval, exam-number digit and background dialogs: what they show and what OK stores.
#include "AutoBackupDlg.h"
#include "BackgroundDlg.h"
#include "CodeNumDlg.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "UpDownButtons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace qmk;

namespace {

// A key absent from qmk.ini reads as "<missing>", so a check can tell a key OK never wrote from
// one that holds an empty text.
std::string Stored(const settings::Key& key)
{
    return SettingsFile().readString(key.section, key.key, "<missing>", 100);
}

// Finds a control by its object name, which is the dialog's control id as text. A missing control
// is reported with its id, but the test goes on and gets the null pointer back.
template <typename T>
T* Control(QWidget* dialog, const char* id)
{
    auto* found = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// The button named "1" is OK; the cancel test uses "2" for Cancel.
void ClickOk(QWidget* dialog)
{
    Control<QPushButton>(dialog, "1")->click();
}

class SettingsDialogsTest : public ::testing::Test {
protected:
    // The application reads qmk.ini when it is made, so each test writes the file first.
    CQMKApp& app(std::string_view ini = {})
    {
        if (!ini.empty())
            m_dir.write("qmk.ini", ini);
        // Each call makes a fresh application that reads the qmk.ini just written, so every pass
        // of a loop starts from the file alone.
        m_app = std::make_unique<CQMKApp>();
        return *m_app;
    }

    ScopedWorkDir m_dir;
    std::unique_ptr<CQMKApp> m_app;
    ScopedMessageRecorder m_unexpectedMessages; // a wrong turn must not wait for a click
};

TEST_F(SettingsDialogsTest, MissingKeysShowTheValuesInEffectAndOkStoresThem)
{
    // No qmk.ini is written, so each dialog opens at the value that applies without a key: 50 for
    // the interval and 4 for the digits.
    app();
    CAutoBackupDlg backup;
    EXPECT_EQ(backup.objectName(), QStringLiteral("IDD170"));
    EXPECT_EQ(backup.windowTitle(), QStringLiteral("自动备份设置"));
    EXPECT_EQ(Control<QLineEdit>(&backup, "1007")->text(), QStringLiteral("50"));
    ClickOk(&backup);
    EXPECT_EQ(Stored(settings::AutoBackupNum), "50");

    CCodeNumDlg digits;
    EXPECT_EQ(digits.windowTitle(), QStringLiteral("考号设置"));
    EXPECT_EQ(Control<QLineEdit>(&digits, "1007")->text(), QStringLiteral("4"));
    // The digit count cannot be typed; only the arrows change it.
    EXPECT_TRUE(Control<QLineEdit>(&digits, "1007")->isReadOnly());
    ClickOk(&digits);
    EXPECT_EQ(Stored(settings::CodeNum), "4");
    EXPECT_EQ(m_app->m_nCodeNum, 4);
}

TEST_F(SettingsDialogsTest, BackupIntervalTakesEffectAtOnceAndBelowOneFallsBackTo50)
{
    const struct {
        const char* typed;
        int interval;
    } cases[] = {{"30", 30}, {"5", 5}, {"0", 50}, {"", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The key is spelled AutoBackUpNum here and the dialog still opens at 20, so key names
        // match regardless of case.
        CQMKApp& state = app("[AutoBackupNum]\r\nAutoBackUpNum=20\r\n[BackGroundChange]\r\nBackGroundChange=FALSE\r\n");
        CAutoBackupDlg dialog;
        EXPECT_EQ(Control<QLineEdit>(&dialog, "1007")->text(), QStringLiteral("20"));
        Control<QLineEdit>(&dialog, "1007")->setText(QString::fromLatin1(c.typed));
        ClickOk(&dialog);
        EXPECT_EQ(state.m_nAutoBackupNum, c.interval);
        EXPECT_EQ(Stored(settings::AutoBackupNum), std::to_string(c.interval));
        // OK in the backup dialog leaves the background member and its stored text as they were.
        EXPECT_TRUE(state.m_bBackGroundChange);
        EXPECT_EQ(Stored(settings::BackGroundChange), "FALSE");
    }
}

TEST_F(SettingsDialogsTest, StoredValuesOutsideTheArrowsRangeOpenWithinItAndOkStoresThat)
{
    // The interval's arrows span 10 to 100 and the digits' span 1 to 15. A stored value outside
    // opens at the nearer end: 5 opens at 10, 500 at 100, 20 at 15 and 0 at 1. OK then stores that
    // end.
    const struct {
        const char* ini;
        const char* interval;
        const char* digits;
    } cases[] = {
        {"[AutoBackupNum]\r\nAutoBackupNum=5\r\n[CodeNum]\r\nCodeNum=20\r\n", "10", "15"},
        {"[AutoBackupNum]\r\nAutoBackupNum=500\r\n[CodeNum]\r\nCodeNum=0\r\n", "100", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        CQMKApp& state = app(c.ini);
        CAutoBackupDlg backup;
        EXPECT_EQ(Control<QLineEdit>(&backup, "1007")->text(), QString::fromLatin1(c.interval));
        ClickOk(&backup);
        EXPECT_EQ(std::to_string(state.m_nAutoBackupNum), c.interval);
        EXPECT_EQ(Stored(settings::AutoBackupNum), c.interval);
        CCodeNumDlg digits;
        EXPECT_EQ(Control<QLineEdit>(&digits, "1007")->text(), QString::fromLatin1(c.digits));
        ClickOk(&digits);
        EXPECT_EQ(std::to_string(state.m_nCodeNum), c.digits);
        EXPECT_EQ(Stored(settings::CodeNum), c.digits);
    }
}

TEST_F(SettingsDialogsTest, ArrowsStepWithinTheirRanges)
{
    app("[CodeNum]\r\nCodeNum=15\r\n");
    CCodeNumDlg digits;
    auto* edit = Control<QLineEdit>(&digits, "1007");
    auto* spin = Control<UpDownButtons>(&digits, "1098");
    // 15 is the top of the digit range, so up leaves it at 15. From 1, down stays at 1, and two
    // ups then give 3.
    spin->upButton()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    spin->downButton()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("14"));
    edit->setText(QStringLiteral("1"));
    spin->downButton()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    spin->upButton()->click();
    spin->upButton()->click();
    ClickOk(&digits);
    EXPECT_EQ(m_app->m_nCodeNum, 3);
    EXPECT_EQ(Stored(settings::CodeNum), "3");

    CAutoBackupDlg backup;
    auto* interval = Control<QLineEdit>(&backup, "1007");
    interval->setText(QStringLiteral("100"));
    Control<UpDownButtons>(&backup, "1098")->upButton()->click();
    EXPECT_EQ(interval->text(), QStringLiteral("100"));
    interval->setText(QStringLiteral("3"));
    // A typed 3 lies below the interval's range, so one step up lands on the lower bound 10 rather
    // than 4.
    Control<UpDownButtons>(&backup, "1098")->upButton()->click();
    EXPECT_EQ(interval->text(), QStringLiteral("10"));
}

TEST_F(SettingsDialogsTest, BackgroundSwitchShowsTheStoredTextAndOkStoresTheChoice)
{
    const struct {
        const char* ini;
        const char* checkedAtOpen;
        const char* choose;
        const char* stored;
        bool on;
    } cases[] = {
        {"[BackGroundChange]\r\nBackGroundChange=TRUE\r\n", "1020", "1021", "FALSE", false},
        {"[BackGroundChange]\r\nBackGroundChange=true\r\n", "1021", "1020", "TRUE", true},
        {"[CodeNum]\r\nCodeNum=4\r\n", "1021", "1021", "FALSE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        CQMKApp& state = app(c.ini);
        // The member is set against the expected outcome, so the radio checked at open shows that
        // it follows the stored text and not the member. Only the exact text TRUE checks 1020;
        // lower-case true and a missing key check 1021.
        state.m_bBackGroundChange = !c.on;
        CBackgroundDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("背景图片设置"));
        EXPECT_TRUE(Control<QRadioButton>(&dialog, c.checkedAtOpen)->isChecked());
        Control<QRadioButton>(&dialog, c.choose)->click();
        ClickOk(&dialog);
        EXPECT_EQ(Stored(settings::BackGroundChange), c.stored);
        EXPECT_EQ(state.m_bBackGroundChange, c.on);
    }
}

TEST_F(SettingsDialogsTest, CancelChangesNeitherFileNorMembers)
{
    CQMKApp& state = app("[CodeNum]\r\nCodeNum=6\r\n");
    // Taken before any dialog opens; an unchanged size stands for no write on cancel.
    const auto before = std::filesystem::file_size("qmk.ini");
    CAutoBackupDlg backup;
    Control<QLineEdit>(&backup, "1007")->setText(QStringLiteral("70"));
    Control<QPushButton>(&backup, "2")->click();
    CCodeNumDlg digits;
    Control<UpDownButtons>(&digits, "1098")->upButton()->click();
    digits.reject();
    CBackgroundDlg background;
    Control<QRadioButton>(&background, "1020")->click();
    background.reject();
    EXPECT_EQ(std::filesystem::file_size("qmk.ini"), before);
    // The file has no interval key, so the member stays at its default of 50.
    EXPECT_EQ(state.m_nAutoBackupNum, 50);
    EXPECT_EQ(state.m_nCodeNum, 6);
    EXPECT_FALSE(state.m_bBackGroundChange);
}

} // namespace
