// The student import windows driven offscreen: each source, a refused source and the text window.
#include "StudentImportDlg.h"

#include "SpreadsheetFixtures.h"

#include "Gbk.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TextFile.h"

#include "ScopedWorkDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qmk::ScopedMessageRecorder;

constexpr const char* kOldRoster = "考号,姓名,班级\r\n9,旧学生,9\r\n";

class StudentImportDlgTest : public ::testing::Test {
protected:
    StudentImportDlgTest()
    {
        qmk::SettingsFile().write(qmk::settings::GradeList, "1", "初一");
        m_dir.write("StudentInfo/初一.csv", qmk::ToGbk(kOldRoster));
    }

    template <typename T>
    static T* control(QWidget* window, int id)
    {
        auto* found = window->findChild<T*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // Chooses 初一, the format and the path, then presses "确定(导入)".
    void import(CStudentImportDlg& dlg, int formatId, const QString& path)
    {
        control<QComboBox>(&dlg, 1008)->setCurrentIndex(0);
        control<QRadioButton>(&dlg, formatId)->click();
        control<QLineEdit>(&dlg, 1012)->setText(path);
        control<QPushButton>(&dlg, 1)->click();
    }
    std::string roster() const { return qmk::FromGbk(qmk::ReadFileBytes(m_dir.path() / "StudentInfo/初一.csv").value_or("")); }
    std::string registered() const
    {
        return qmk::SettingsFile().readString(qmk::settings::GradeStudentInfoIn, "1", "null", 13);
    }

    ScopedWorkDir m_dir;
};

TEST_F(StudentImportDlgTest, WithoutGradesOnlyPointsToTheGradeSettings)
{
    qmk::SettingsFile().write(qmk::settings::GradeList, "1", std::nullopt);
    CStudentImportDlg dlg;
    EXPECT_EQ(dlg.objectName(), "IDD133");
    EXPECT_EQ(dlg.windowTitle(), "导入学生信息表");
    EXPECT_EQ(control<QLabel>(&dlg, 1191)->text(), "请先在【年级科目设置】窗口进行年级设置。");
    EXPECT_FALSE(control<QComboBox>(&dlg, 1008)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(&dlg, 1)->isEnabled());
}

TEST_F(StudentImportDlgTest, ImportsEachFileSourceAndRegistersTheGrade)
{
    m_dir.write("in.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,张三,02\r\n"));
    const std::tuple<int, QString, std::string> cases[] = {
        {1109, "in.csv", "考号,姓名,班级\r\n0101,张三,2\r\n"},
        {1108, QString::fromStdString(fixtures::StudentsXls().string()),
         "考号,姓名,班级\r\n0101,张三,1\r\n102,李，四,2\r\n20230101001,王 五,03\r\n2.5, 赵六 ,45000\r\n0606,钱七,\r\n"},
    };
    for (const auto& [format, path, expected] : cases) {
        ScopedMessageRecorder messages;
        CStudentImportDlg dlg;
        import(dlg, format, path);
        EXPECT_EQ(messages.texts().last(), "导入成功");
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(roster(), expected);
        EXPECT_EQ(registered(), "初一");
    }
}

TEST_F(StudentImportDlgTest, RefusedSourcesNeverReportSuccess)
{
    m_dir.write("broken.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken");
    const std::tuple<int, QString, QString> cases[] = {
        {1108, "", "请指定将要导入的学生信息Excel文件"},
        {1109, "", "请指定将要导入的学生信息CSV文件"},
        {1108, "broken.xls", "broken.xls：Excel工作簿已损坏或格式不受支持，无法读取"},
        {1109, "missing.csv", "没有找到 missing.csv。"},
    };
    for (const auto& [format, path, message] : cases) {
        ScopedMessageRecorder messages;
        CStudentImportDlg dlg;
        import(dlg, format, path);
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(roster(), kOldRoster);
        EXPECT_EQ(registered(), "null");
    }
}

// Runs `action` on the text window once it is open.
void WhenTextWindowOpens(std::function<void(QDialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), "IDD180");
        action(window);
    });
}

TEST_F(StudentImportDlgTest, PastedTextThroughTheTextWindow)
{
    ScopedMessageRecorder messages;
    CStudentImportDlg dlg;
    control<QComboBox>(&dlg, 1008)->setCurrentIndex(0);
    WhenTextWindowOpens([&](QDialog* text) {
        EXPECT_EQ(control<QLabel>(text, 1191)->text(), "考号\t姓名\t班级\n0101\tTavrin\t1\n0202\tDavrin\t2\n0303\tXavrin\t3\n");
        control<QRadioButton>(text, 1022)->click();
        EXPECT_EQ(control<QLabel>(text, 1191)->text(), "考号 姓名 班级\n0101 Tavrin 1\n0202 Davrin 2\n0303 Xavrin 3\n");
        auto* edit = control<QPlainTextEdit>(text, 1195);
        edit->setPlainText("0101 张三\n");
        control<QPushButton>(text, 1)->click();
        EXPECT_EQ(messages.texts(), QStringList{"2格式有误，请检查"});
        EXPECT_TRUE(text->isVisible()) << "a refused text keeps the window open";
        edit->setPlainText("0101  张三 1\n0102 李四 2");
        control<QPushButton>(text, 1)->click();
    });
    control<QPushButton>(&dlg, 1192)->click();
    EXPECT_EQ(messages.texts().last(), "导入成功");
    EXPECT_EQ(roster(), "考号,姓名,0\r\n0101,张三,1\r\n0102,李四,2\r\n");
    EXPECT_EQ(registered(), "初一");
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << "the import window closes after the text window";
}

} // namespace
