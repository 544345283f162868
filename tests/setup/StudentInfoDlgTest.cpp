// The student list window driven offscreen: viewing by class, adding, deleting and saving.
#include "StudentInfoDlg.h"

#include "Gbk.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TextFile.h"

#include "ScopedWorkDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using qmk::ScopedMessageRecorder;

// The constructor stores two grades under the keys "1" and "3" and writes a GBK roster for 初一
// alone. Only then does it create the dialog. Each test therefore starts with the grade list
// filled and no grade chosen.
class StudentInfoDlgTest : public ::testing::Test {
protected:
    StudentInfoDlgTest()
    {
        // m_dir and m_app are declared before m_dlg and are built before this body runs, so the
        // settings and the roster are in place when the dialog is made.
        qmk::SettingsFile().write(qmk::settings::GradeStudentInfoIn, "1", "初二");
        qmk::SettingsFile().write(qmk::settings::GradeStudentInfoIn, "3", "初一");
        m_dir.write("StudentInfo/初一.csv", qmk::ToGbk(kRoster));
        m_dlg = std::make_unique<CStudentInfoDlg>();
    }

    // Controls are found by an object name equal to their numeric id. EXPECT_NE records a failure
    // but still returns null, so a missing control also crashes the test where it is used.
    template <typename T>
    T* control(int id) const
    {
        auto* found = m_dlg->findChild<T*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    void click(int id) const { control<QPushButton>(id)->click(); }
    // Chooses a grade and a class filter, then clicks 1051 to fill the list.
    void view(const QString& grade, const QString& classFilter)
    {
        control<QComboBox>(1008)->setCurrentText(grade);
        control<QLineEdit>(1007)->setText(classFilter);
        click(1051);
    }
    // Collects the text of one column over every row of the list 1013.
    QStringList column(int column) const
    {
        QStringList texts;
        auto* list = control<QTableWidget>(1013);
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->item(row, column)->text();
        return texts;
    }
    // Reads the roster back from disk and decodes it from GBK. An unreadable file yields "".
    std::string roster() const { return qmk::FromGbk(qmk::ReadFileBytes(m_dir.path() / "StudentInfo/初一.csv").value_or("")); }

    // The classes "2" and "02" both match the filter "2", so viewing class 2 shows students 1 and
    // 2.
    static constexpr const char* kRoster = "考号,姓名,班级\r\n1,甲,2\r\n2,乙,02\r\n3,丙,1\r\n4,丁,3\r\n";
    ScopedWorkDir m_dir;
    CQMKApp m_app; // 考号定义 at its 4 digits
    std::unique_ptr<CStudentInfoDlg> m_dlg;
};

TEST_F(StudentInfoDlgTest, ListsGradesWithARosterAndViewsOneClass)
{
    auto* grades = control<QComboBox>(1008);
    ASSERT_EQ(grades->count(), 2);
    EXPECT_EQ(grades->itemText(0), "初一");
    // No grade is selected, so clicking 1051 below only warns.
    EXPECT_EQ(grades->currentIndex(), -1);
    EXPECT_EQ(m_dlg->objectName(), "IDD132");
    EXPECT_EQ(m_dlg->windowTitle(), "学生信息查看管理");

    ScopedMessageRecorder messages;
    click(1051);
    EXPECT_EQ(messages.texts(), QStringList{"请选择一个年级"});

    // With a single class shown, label 1056 counts 2 students, and add, delete and save are
    // disabled with a notice.
    view("初一", "2");
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
    EXPECT_EQ(control<QLabel>(1056)->text(), "2");
    for (int id : {1017, 1011, 1002})
        EXPECT_FALSE(control<QPushButton>(id)->isEnabled()) << id;
    EXPECT_EQ(messages.texts().last(), "注意：只有查看整个年级学生信息时才可以进行添加和删除操作");

    // The filter "0" shows the whole grade and enables the three buttons again.
    view("初一", "0");
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "4"}));
    for (int id : {1017, 1011, 1002})
        EXPECT_TRUE(control<QPushButton>(id)->isEnabled()) << id;

}

// Every class a roster holds can be chosen as it is written; integer classes as before.
TEST_F(StudentInfoDlgTest, ViewsAClassWrittenAsText)
{
    m_dir.write("StudentInfo/初一.csv", qmk::ToGbk("考号,姓名,班级\r\n1,甲,2\r\n2,乙,高二(3)班\r\n3,丙,2023级1班\r\n"
                                                  "4,丁,2023级2班\r\n5,戊,初三(1)班\r\n"));
    ScopedMessageRecorder messages;
    // The filter is trimmed of spaces, text classes match only whole, and "2" matches 甲 but not
    // "2023级1班".
    const std::pair<QString, QStringList> cases[] = {
        {"高二(3)班", {"2"}}, {"2023级1班", {"3"}}, {" 初三(1)班 ", {"5"}}, {"2", {"1"}}, {"0", {"1", "2", "3", "4", "5"}},
    };
    for (const auto& [classFilter, numbers] : cases) {
        view("初一", classFilter);
        EXPECT_EQ(column(0), numbers) << classFilter.toStdString();
    }
}

// A number typed without its zeros is stored zero-filled to 考号定义 (4 here), as the sheets print it.
TEST_F(StudentInfoDlgTest, AddsAfterTheSelectionDeletesAndSavesOnlyOnSave)
{
    ScopedMessageRecorder messages;
    view("初一", "0");
    // "12a" is refused because the number must be digits only.
    control<QLineEdit>(1009)->setText("12a");
    control<QLineEdit>(1010)->setText("戊");
    click(1017);
    EXPECT_EQ(messages.texts().last(), "学生考号只能为数字串，请检查");

    // The new row goes after the selected row 2, so it lands at index 3. "5" is stored as "0005".
    // The name is then cleared and the class reset to "1".
    control<QTableWidget>(1013)->selectRow(2);
    control<QLineEdit>(1009)->setText("5");
    control<QLineEdit>(1010)->setText("阿卜杜热合曼·阿卜杜克热木·买买提");
    control<QLineEdit>(1012)->setText("7");
    click(1017);
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "0005", "4"}));
    EXPECT_EQ(column(2)[3], "7");
    EXPECT_EQ(control<QLineEdit>(1010)->text(), "");
    EXPECT_EQ(control<QLineEdit>(1012)->text(), "1");
    EXPECT_EQ(control<QLabel>(1056)->text(), "5");

    // Deleting changes only the table, and the file keeps kRoster until save 1002 writes the rows
    // in their shown order.
    control<QTableWidget>(1013)->selectRow(0);
    click(1011);
    EXPECT_EQ(messages.texts().last(), "删除成功！");
    EXPECT_EQ(roster(), kRoster);
    click(1002);
    EXPECT_EQ(messages.texts().last(), "保存成功！");
    EXPECT_EQ(roster(), "考号,姓名,班级\r\n2,乙,02\r\n3,丙,1\r\n0005,阿卜杜热合曼·阿卜杜克热木·买买提,7\r\n4,丁,3\r\n");
}

TEST_F(StudentInfoDlgTest, DefaultButtonFollowsTheFocusedField)
{
    // The grade box and class filter pair with the view button 1051, and the three entry fields
    // pair with add 1017.
    const std::pair<int, int> cases[] = {{1010, 1017}, {1008, 1051}, {1009, 1017}, {1007, 1051}, {1012, 1017}};
    for (const auto& [field, button] : cases) {
        QFocusEvent focusIn(QEvent::FocusIn);
        // The event goes straight to the widget, so the window need not be shown or active.
        QApplication::sendEvent(m_dlg->findChild<QWidget*>(QString::number(field)), &focusIn);
        EXPECT_TRUE(control<QPushButton>(button)->isDefault()) << field;
    }
}

} // namespace
