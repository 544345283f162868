// The grade and subject lists: loading, adding, deleting a grade with its data, and what OK stores.
#include "Gbk.h"
#include "GradeData.h"
#include "GroupNameList.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "QMKGSSetSheet.h"
#include "QMKGradeSetPage.h"
#include "QMKSubjectSetPage.h"
#include "ScopedWorkDir.h"
#include "Settings.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qmk;
namespace fs = std::filesystem;

namespace {

// Covers the grade and subject settings at two levels: the plain functions (GroupNameList,
// ApplyGradeList, DeleteGradeData) called on a fresh qmk.ini, and the CQMKGSSetSheet dialog driven
// through child controls found by numeric object names. Each test gets its own ScopedWorkDir, so
// relative paths such as data/ and StudentInfo/ land in a scratch directory, and CQMKApp is
// created after it. Grade lists are stored under numbered keys and rewritten from 1 in display
// order on OK, while deleting a grade's data happens at once and is not undone by Cancel. Message
// boxes are recorded and answered through ScopedMessageRecorder, and background repaints are
// counted through a hook.
std::string Stored(std::string_view section, int key)
{
    // The "<missing>" fallback lets a test tell a removed key apart from a key stored with an
    // empty value.
    return SettingsFile().readString(section, std::to_string(key), "<missing>", 100);
}

class GradeSubjectTest : public ::testing::Test {
protected:
    // qmk.ini holds GBK text.
    void writeIni(std::string_view utf8) { m_dir.write("qmk.ini", ToGbk(utf8)); }

    // Members are built in declaration order, so the working directory exists before m_app is
    // built, and m_app is destroyed before the directory goes away.
    ScopedWorkDir m_dir;
    CQMKApp m_app;
};

TEST_F(GradeSubjectTest, LoadSortsByCodePointAndSkipsNamesThatCannotBeFolders)
{
    // Keys are sparse (1 to 4, 12, 25), which shows that keys up to 25 are read. "null", "a/b" and
    // ".." are skipped, and the rest are sorted by code point: 初 (U+521D) comes before 高 (U+9AD8),
    // and 一 comes before 二.
    writeIni("[GradeList]\r\n1=初二\r\n2=null\r\n3=a/b\r\n4=初一\r\n12=..\r\n25=高一\r\n");
    EXPECT_EQ(GroupNameList::Load(SettingsFile(), "GradeList").items(),
              (std::vector<std::string>{"初一", "初二", "高一"}));
}

TEST_F(GradeSubjectTest, AddInsertsByTheSelectionAndRefusesBadNames)
{
    // Without a selection the insert goes at the top, a selection of 0 also gives 0, and any other
    // selection inserts after the selected row, so 2 gives 3.
    EXPECT_EQ(GroupNameList::InsertPosition(std::nullopt), 0);
    EXPECT_EQ(GroupNameList::InsertPosition(0), 0);
    EXPECT_EQ(GroupNameList::InsertPosition(2), 3);

    GroupNameList list({"a", "b", "c"});
    int at = -1;
    // " d " is trimmed to "d" and inserted after row 2, and its index 3 is reported through the
    // pointer.
    EXPECT_EQ(list.add(" d ", 2, &at), AddResult::Added);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(list.add("d", std::nullopt), AddResult::Added); // the same name twice is kept twice
    EXPECT_EQ(list.items(), (std::vector<std::string>{"d", "a", "b", "c", "d"}));

    const struct {
        const char* typed;
        AddResult result;
    } refusals[] = {
        {"", AddResult::Empty},         {"..", AddResult::InvalidName},        {"a/b", AddResult::InvalidName},
        {"a\\b", AddResult::InvalidName}, {"a\tb", AddResult::InvalidName},  {"一二三四五六七", AddResult::InvalidName},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.typed);
        EXPECT_EQ(list.add(refusal.typed, 0), refusal.result);
    }
    // None of the refusals changed the list, so it still holds the five names.
    EXPECT_EQ(list.items().size(), 5u);

    GroupNameList full;
    // 25 names fit, and the 26th is refused with Full.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(full.add("g" + std::to_string(i), std::nullopt), AddResult::Added);
    EXPECT_EQ(full.add("g25", std::nullopt), AddResult::Full);
}

TEST_F(GradeSubjectTest, ApplyRewritesTheListInDisplayOrderAndMakesFolders)
{
    writeIni("[GradeList]\r\n1=x\r\n2=y\r\n3=z\r\n25=w\r\n");
    // Keys 1 and 2 are overwritten in display order, keys past the new count (3 and 25) are
    // removed, and each name gets a data/<name>/bmps folder.
    ApplyGradeList(SettingsFile(), {"初一", "初二"});
    EXPECT_EQ(Stored("GradeList", 1), "初一");
    EXPECT_EQ(Stored("GradeList", 2), "初二");
    EXPECT_EQ(Stored("GradeList", 3), "<missing>");
    EXPECT_EQ(Stored("GradeList", 25), "<missing>");
    EXPECT_TRUE(fs::is_directory(fs::u8path("data/初一/bmps")));
    EXPECT_TRUE(fs::is_directory(fs::u8path("data/初二/bmps")));
}

TEST_F(GradeSubjectTest, DeletingAGradeTakesItsTreeRosterAndEveryRegistration)
{
    // Two registrations name 初一 (keys 12 and 25), so deleting that grade must remove both and keep
    // key 3 for 初二.
    writeIni("[GradeStudentInfoIn]\r\n3=初二\r\n12=初一\r\n25=初一\r\n");
    m_dir.write("data/初一/result.csv", "x");
    m_dir.write("data/初一/bmps/sub/1.bmp", "x");
    // A read-only file inside a read-and-execute-only folder checks that the whole tree is still
    // removed.
    fs::permissions(fs::u8path("data/初一/bmps/sub/1.bmp"), fs::perms::owner_read);
    fs::permissions(fs::u8path("data/初一/bmps/sub"), fs::perms::owner_read | fs::perms::owner_exec);
    m_dir.write("StudentInfo/初一.csv", "x");
    m_dir.write("data/初二/result.csv", "x");
    m_dir.write("StudentInfo/初二.csv", "x");

    ASSERT_TRUE(DeleteGradeData(SettingsFile(), "初一"));
    EXPECT_FALSE(fs::exists(fs::u8path("data/初一")));
    EXPECT_FALSE(fs::exists(fs::u8path("StudentInfo/初一.csv")));
    EXPECT_EQ(Stored("GradeStudentInfoIn", 12), "<missing>");
    EXPECT_EQ(Stored("GradeStudentInfoIn", 25), "<missing>");
    EXPECT_EQ(Stored("GradeStudentInfoIn", 3), "初二");
    EXPECT_TRUE(fs::exists(fs::u8path("data/初二/result.csv")));
    EXPECT_TRUE(fs::exists(fs::u8path("StudentInfo/初二.csv")));
}

TEST_F(GradeSubjectTest, ANameThatIsNoFolderNameDeletesNothing)
{
    // The registration key holds "..", so it shows that a refused name also leaves the settings
    // untouched.
    writeIni("[GradeStudentInfoIn]\r\n1=..\r\n");
    m_dir.write("data/a/b/keep.csv", "x");
    m_dir.write("data/keep.csv", "x");
    m_dir.write("StudentInfo/..csv", "x");
    m_dir.write("keep.txt", "x");
    // None of these is a single folder name. Each would point at data/ itself, a nested path or
    // outside it, so the call returns false before removing anything, including StudentInfo/..csv.
    for (const char* grade : {"..", "a/b", "", "../data", "a\\b"}) {
        SCOPED_TRACE(grade);
        EXPECT_FALSE(DeleteGradeData(SettingsFile(), grade));
    }
    for (const char* kept : {"data/a/b/keep.csv", "data/keep.csv", "StudentInfo/..csv", "keep.txt"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_EQ(Stored("GradeStudentInfoIn", 1), "..");
}

// The sheet driven through its controls.
class GradeSubjectSheetTest : public GradeSubjectTest {
protected:
    // Grades are stored in reverse order so that the sheet's sorting shows. 初二 has a bitmap, a
    // roster and a registration for the delete tests. The background flag is set and the hook
    // counts repaints, so a test can see whether OK refreshes the background.
    void SetUp() override
    {
        writeIni("[GradeList]\r\n1=初二\r\n2=初一\r\n[SubjectList]\r\n1=语文\r\n"
                               "[GradeStudentInfoIn]\r\n12=初二\r\n");
        m_dir.write("data/初二/bmps/1.bmp", "x");
        m_dir.write("StudentInfo/初二.csv", "x");
        m_app.m_bBackGroundChange = true;
        SetBackgroundRepaintHook([this] { ++m_repaints; });
        m_sheet = std::make_unique<CQMKGSSetSheet>();
    }
    // Clearing the hook keeps the lambda, which captures this, from outliving the fixture.
    void TearDown() override { SetBackgroundRepaintHook({}); }

    // EXPECT_NE records a missing control but does not stop the test, so the null that follows
    // fails at the call site.
    template <typename T>
    T* control(QWidget* page, const char* id)
    {
        auto* found = page->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QStringList rows(QWidget* page)
    {
        QStringList texts;
        // On both pages 1013 is the list, 1007 is the name field and 1001/1002 are the buttons.
        auto* list = control<QListWidget>(page, "1013");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void add(QWidget* page, const QString& name, const char* addId)
    {
        control<QLineEdit>(page, "1007")->setText(name);
        control<QPushButton>(page, addId)->click();
    }
    void select(QWidget* page, int row) { control<QListWidget>(page, "1013")->setCurrentRow(row); }
    // The sheet's OK button has object name "1" and Cancel has "2".
    void ok() { m_sheet->findChild<QPushButton*>(QStringLiteral("1"))->click(); }

    int m_repaints = 0;
    ScopedMessageRecorder m_unexpectedMessages; // a wrong turn must not wait for a click
    // Declared after the recorder, so the sheet is destroyed while unexpected messages are still
    // being captured.
    std::unique_ptr<CQMKGSSetSheet> m_sheet;
};

TEST_F(GradeSubjectSheetTest, GradesAddedAndOkStoresThemWithoutTouchingSubjects)
{
    QWidget* grades = m_sheet->gradePage();
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("年级科目设置管理"));
    EXPECT_EQ(rows(grades), (QStringList{"初一", "初二"}));
    // Nothing is selected, so 高一 goes to the top. Row 2 (初二) is then selected, so 高二 goes after it
    // at 3. Selecting row 0 puts 高三 at 0, which gives the order checked below.
    add(grades, QStringLiteral("高一"), "1002");
    select(grades, 2);
    add(grades, QStringLiteral("高二"), "1002");
    select(grades, 0);
    add(grades, QStringLiteral("高三"), "1002");
    EXPECT_EQ(rows(grades), (QStringList{"高三", "高一", "初一", "初二", "高二"}));
    // A successful add clears the name field.
    EXPECT_TRUE(control<QLineEdit>(grades, "1007")->text().isEmpty());

    const auto subjectBefore = Stored("SubjectList", 1);
    ok();
    EXPECT_EQ(m_sheet->result(), QDialog::Accepted);
    const char* expected[] = {"高三", "高一", "初一", "初二", "高二"};
    for (int key = 1; key <= 5; ++key) {
        EXPECT_EQ(Stored("GradeList", key), expected[key - 1]);
        EXPECT_TRUE(fs::is_directory(fs::u8path(std::string("data/") + expected[key - 1] + "/bmps")));
    }
    EXPECT_EQ(Stored("SubjectList", 1), subjectBefore);
    // Only grades changed, so OK does not repaint the background even though the change flag is
    // set.
    EXPECT_EQ(m_repaints, 0);
}

TEST_F(GradeSubjectSheetTest, RefusedNamesLeaveTheListAsItWas)
{
    QWidget* grades = m_sheet->gradePage();
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {"", "所添加年级名称不能为空"},
        {"..", "年级名称不能含有“/”、“\\”、“..”或控制字符，且不能超过12个字节（6个汉字）。"},
        {"a/b", "年级名称不能含有“/”、“\\”、“..”或控制字符，且不能超过12个字节（6个汉字）。"},
        {"一二三四五六七", "请填入不多于12个的字符。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScopedMessageRecorder recorder;
        add(grades, c.typed, "1002");
        EXPECT_EQ(recorder.texts(), QStringList{c.message});
        EXPECT_EQ(rows(grades), (QStringList{"初一", "初二"}));
    }
    ScopedMessageRecorder recorder;
    // Delete with no row selected only reports that no grade is chosen.
    control<QPushButton>(grades, "1001")->click();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("尚未选择年级")});
}

TEST_F(GradeSubjectSheetTest, DeletingAGradeAsksWhetherItsDataGoesToo)
{
    QWidget* grades = m_sheet->gradePage();
    {
        // The recorder answers No to the confirmation: the grade leaves the list, but its files,
        // roster and registration stay.
        ScopedMessageRecorder recorder({MsgResult::No});
        select(grades, 1);
        control<QPushButton>(grades, "1001")->click();
        ASSERT_EQ(recorder.requests().size(), 1u);
        EXPECT_EQ(recorder.requests()[0].text, QStringLiteral("是否删除该年级的学生信息和阅卷记录？"));
        EXPECT_EQ(recorder.requests()[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(recorder.requests()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(recorder.requests()[0].defaultButton, MsgResult::No);
    }
    EXPECT_EQ(rows(grades), QStringList{"初一"});
    EXPECT_TRUE(fs::exists(fs::u8path("data/初二/bmps/1.bmp")));
    EXPECT_TRUE(fs::exists(fs::u8path("StudentInfo/初二.csv")));
    ok();
    EXPECT_EQ(Stored("GradeList", 1), "初一");
    EXPECT_EQ(Stored("GradeList", 2), "<missing>");
    EXPECT_EQ(Stored("GradeStudentInfoIn", 12), "初二");

    // A second sheet reads the stored list. Answering Yes deletes the grade's files at the click,
    // before any OK, and reject() then leaves GradeList as stored.
    CQMKGSSetSheet again;
    ScopedMessageRecorder recorder({MsgResult::Yes});
    again.gradePage()->findChild<QListWidget*>(QStringLiteral("1013"))->setCurrentRow(0);
    again.gradePage()->findChild<QPushButton*>(QStringLiteral("1001"))->click();
    EXPECT_FALSE(fs::exists(fs::u8path("data/初一")));
    again.reject(); // the files stay gone, the grade stays listed
    EXPECT_EQ(Stored("GradeList", 1), "初一");
}

TEST_F(GradeSubjectSheetTest, SubjectPageUsesSwappedButtonsAndOkRefreshesTheBackground)
{
    QWidget* subjects = m_sheet->subjectPage();
    // On the subject page 1001 adds and 1002 deletes, the reverse of the grade page.
    m_sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
    EXPECT_EQ(rows(subjects), QStringList{"语文"});
    // Both adds go to the top with no selection, giving 数学, 数学, 语文. Deleting row 2 then removes
    // 语文, and the duplicate subject is kept.
    add(subjects, QStringLiteral("数学"), "1001");
    add(subjects, QStringLiteral("数学"), "1001");
    select(subjects, 2);
    control<QPushButton>(subjects, "1002")->click();
    EXPECT_EQ(rows(subjects), (QStringList{"数学", "数学"}));
    ok();
    EXPECT_EQ(Stored("SubjectList", 1), "数学");
    EXPECT_EQ(Stored("SubjectList", 2), "数学");
    EXPECT_EQ(Stored("SubjectList", 3), "<missing>");
    EXPECT_EQ(Stored("GradeList", 1), "初一");
    // A subject change on OK triggers exactly one background repaint.
    EXPECT_EQ(m_repaints, 1);
}

TEST_F(GradeSubjectSheetTest, CancelStoresNothing)
{
    add(m_sheet->gradePage(), QStringLiteral("高一"), "1002");
    // Cancel stores neither the new list nor the folder for 高一.
    m_sheet->findChild<QPushButton*>(QStringLiteral("2"))->click();
    EXPECT_EQ(Stored("GradeList", 1), "初二");
    EXPECT_EQ(Stored("GradeList", 3), "<missing>");
    EXPECT_FALSE(fs::exists(fs::u8path("data/高一")));
}

} // namespace
