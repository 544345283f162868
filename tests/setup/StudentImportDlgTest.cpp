// The student import windows driven offscreen: each source, a refused source, a file that takes a while to
// read, and the text window.
#include "StudentImportDlg.h"

#include "SpreadsheetFixtures.h"
#include "XlsxParts.h"

#include "DetachedWork.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TextFile.h"

#include "EventLoopTurns.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"
#include "WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using qmk::ScopedMessageRecorder;

constexpr const char* kOldRoster = "考号,姓名,班级\r\n9,旧学生,9\r\n";

// A time no read of a test's file comes near.
constexpr auto kNoReadComesNear = std::chrono::milliseconds(600s);

// A quarter of the two seconds the window may be held at the most; a turn that saves a roster and shows
// its messages does a small part of that. The sanitizers make that work several times slower.
constexpr auto kLongestTurn = 500ms * kSanitizerSlowdown;

// A workbook of one student whose sheet holds 24 MB of empty elements after its rows: within what the
// reader takes, and seconds of its work.
fixtures::Parts SlowStudentsWorkbook()
{
    using namespace fixtures;
    return Workbook(
        {{kStringsPart, StringsPart("<si><t>考号</t></si><si><t>姓名</t></si><si><t>班级</t></si><si><t>0101</t></si>"
                                    "<si><t>张三</t></si>")},
         {kSheetPart, SheetPart(R"(<row r="1"><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>)"
                                R"(<row r="2"><c t="s"><v>3</v></c><c t="s"><v>4</v></c><c><v>1</v></c></row>)"
                                + Repeated("<a/>", 6 << 20))}});
}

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
    // Chooses 初一, the format and the path, then presses "确定(导入)" from the event loop and runs it until
    // the file is read (the button rests meanwhile). The window goes on answering: no turn of its loop does
    // much work, however long the file takes.
    void import(CStudentImportDlg& dlg, int formatId, const QString& path)
    {
        control<QComboBox>(&dlg, 1008)->setCurrentIndex(0);
        control<QRadioButton>(&dlg, formatId)->click();
        control<QLineEdit>(&dlg, 1012)->setText(path);
        auto* ok = control<QPushButton>(&dlg, 1);
        window_input::ExposedWindowOf(dlg);
        bool pressed = false;
        QTimer::singleShot(0, ok, [&] {
            window_input::Click(*ok);
            pressed = true;
        });
        LongestTurn() = {};
        EXPECT_TRUE(RunEventsUntil([&] { return pressed && ok->isEnabled(); }, kNoReadComesNear));
        std::cout << path.toStdString() << ": " << LongestTurn().text() << "\n";
        EXPECT_LT(LongestTurn().work, kLongestTurn) << path.toStdString();
    }
    std::string rosterBytes() const { return qmk::ReadFileBytes(m_dir.path() / "StudentInfo/初一.csv").value_or(""); }
    std::string roster() const { return qmk::FromGbk(rosterBytes()); }
    std::string registered() const
    {
        return qmk::SettingsFile().readString(qmk::settings::GradeStudentInfoIn, "1", "null", 13);
    }

    ScopedWorkDir m_dir;
    CQMKApp m_app; // 考号定义 at its 4 digits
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

// Among the files, two that take a while to read: a workbook behind 24 MB of markup, and a CSV file of
// one student and 16 MB of line ends; and CSV files as spreadsheets and online forms save them: GBK, UTF-8
// without and with a byte-order mark, UTF-16 either way round. The roster is stored in GBK whatever the
// source was.
TEST_F(StudentImportDlgTest, ImportsEachFileSourceAndRegistersTheGrade)
{
    const std::string real = "考号,姓名,班级\r\n0101,张三,02\r\n0102,阿卜杜热合曼·阿卜杜克热木·买买提,1\r\n";
    m_dir.write("in.csv", qmk::ToGbk(real));
    m_dir.write("utf8.csv", real);
    m_dir.write("utf8bom.csv", "\xEF\xBB\xBF" + real);
    m_dir.write("utf16le.csv", fixtures::Utf16WithBom(real, std::endian::little));
    m_dir.write("utf16be.csv", fixtures::Utf16WithBom(real, std::endian::big));
    fixtures::WriteZip("slow.xlsx", SlowStudentsWorkbook());
    // A whole grade, the most a roster holds, with exam numbers of the longest length: as a workbook, and as
    // the CSV file a spreadsheet saves of it in UTF-8.
    std::string grade = "考号,姓名,班级\r\n";
    fixtures::Rows gradeRows{{std::string("考号"), std::string("姓名"), std::string("班级")}};
    for (int student = 1; student <= CQMKApp::kMaxStudents; ++student) {
        const std::string number = std::to_string(202301000000000LL + student);
        const std::string name = student % 2 ? "阿卜杜热合曼·阿卜杜克热木·买买提" : "张三";
        const int className = student % 20 + 1;
        grade += number + "," + name + "," + std::to_string(className) + "\r\n";
        gradeRows.push_back({number, name, double(className)});
    }
    m_dir.write("grade.csv", grade);
    fixtures::WriteXlsx(m_dir.path() / "grade.xlsx", gradeRows);
    const std::string student = qmk::ToGbk("考号,姓名,班级\r\n0101,张三,1\r\n");
    m_dir.write("lineends.csv", student + std::string((16u << 20) - student.size(), '\n'));
    const std::string imported = "考号,姓名,班级\r\n0101,张三,2\r\n0102,阿卜杜热合曼·阿卜杜克热木·买买提,1\r\n";
    const std::tuple<int, QString, std::string> cases[] = {
        {1109, "in.csv", imported},
        {1109, "utf8.csv", imported},
        {1109, "utf8bom.csv", imported},
        {1109, "utf16le.csv", imported},
        {1109, "utf16be.csv", imported},
        {1108, "slow.xlsx", "考号,姓名,班级\r\n0101,张三,1\r\n"},
        {1109, "lineends.csv", "考号,姓名,班级\r\n0101,张三,1\r\n"},
        {1109, "grade.csv", grade},
        {1108, "grade.xlsx", grade},
        {1108, QString::fromStdString(fixtures::NumberedStudentsXls().string()),
         "学号,姓名,班级\r\n20240301,王芳,3\r\n20240302,李明,03\r\n"},
    };
    for (const auto& [format, path, expected] : cases) {
        ScopedMessageRecorder messages;
        CStudentImportDlg dlg;
        import(dlg, format, path);
        EXPECT_EQ(messages.texts().last(), "导入成功") << path.toStdString();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(rosterBytes(), qmk::ToGbk(expected)) << path.toStdString();
        EXPECT_EQ(registered(), "初一");
    }
}

// Among them a workbook whose five parts inflate to 13 MB each, more than the reader takes together. A
// refused file is named.
TEST_F(StudentImportDlgTest, RefusedSourcesNeverReportSuccess)
{
    m_dir.write("broken.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken");
    fixtures::WriteZip("five.xlsx", fixtures::FilledWorkbook(fixtures::Repeated("<a/>", 13 << 18)));
    m_dir.write("notgbk.csv", "考号,姓名,班级\r\n0101,张三,1\r\n0102,刘䶮,1\r\n");
    m_dir.write("notgbk16.csv", fixtures::Utf16WithBom("0101,张三,1\r\n0102,李😀,1\r\n", std::endian::little));
    m_dir.write("nul.csv", std::string("0101,张\0三,1\r\n", 15));
    std::string tooMany = "考号,姓名,班级\r\n";
    for (int student = 1; student <= 2000; ++student)
        tooMany += std::to_string(student) + ",Tavrin,1\r\n";
    m_dir.write("many.csv", tooMany);
    const std::tuple<int, QString, QString> cases[] = {
        {1108, "five.xlsx", "five.xlsx：Excel工作簿已损坏或格式不受支持，无法读取"},
        {1108, "", "请指定将要导入的学生信息Excel文件"},
        {1109, "", "请指定将要导入的学生信息CSV文件"},
        {1108, "broken.xls", "broken.xls：Excel工作簿已损坏或格式不受支持，无法读取"},
        {1109, "missing.csv", "没有找到 missing.csv。"},
        {1109, "notgbk.csv", "notgbk.csv：第3行的姓名“刘䶮”含有学生信息表无法保存的字符“䶮”，请检查"},
        {1109, "notgbk16.csv", "notgbk16.csv：第2行的姓名“李😀”含有学生信息表无法保存的字符“😀”，请检查"},
        {1109, "nul.csv", "nul.csv：第1行含有空字符（NUL），内容已损坏或不是文本，请检查"},
        {1109, "many.csv", "many.csv：第2001行：学生人数超过1999人，请检查"},
    };
    for (const auto& [format, path, message] : cases) {
        ScopedMessageRecorder messages;
        CStudentImportDlg dlg;
        import(dlg, format, path);
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(rosterBytes(), qmk::ToGbk(kOldRoster)) << path.toStdString();
        EXPECT_EQ(registered(), "null");
    }
}

// While a file is read the window says so and takes no second import; Cancel closes it at once, and the
// read, once done, imports nothing.
TEST_F(StudentImportDlgTest, CancelWhileAFileIsReadImportsNothing)
{
    fixtures::WriteZip("slow.xlsx", SlowStudentsWorkbook());
    ScopedMessageRecorder messages;
    CStudentImportDlg dlg;
    control<QComboBox>(&dlg, 1008)->setCurrentIndex(0);
    control<QLineEdit>(&dlg, 1012)->setText("slow.xlsx");
    bool cancelled = false;
    QTimer::singleShot(0, &dlg, [&] {
        control<QPushButton>(&dlg, 1)->click();
        EXPECT_EQ(control<QLabel>(&dlg, 1191)->text(), "正在读取学生信息，请稍候……");
        for (const int id : {1, 1001, 1192, 1196})
            EXPECT_FALSE(control<QPushButton>(&dlg, id)->isEnabled()) << id;
        EXPECT_FALSE(control<QLineEdit>(&dlg, 1012)->isEnabled());
        control<QPushButton>(&dlg, 2)->click();
        cancelled = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return cancelled; }, kNoReadComesNear));
    auto* reading = dlg.findChild<QFutureWatcher<qmk::RosterImport>*>();
    ASSERT_NE(reading, nullptr);
    reading->waitForFinished();
    QCoreApplication::processEvents(); // delivers the end of the read
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(roster(), kOldRoster);
    EXPECT_EQ(registered(), "null");
}

// Picture decodes fill every detached thread and wait there: an import reads its file all the same, and
// they still wait once it is done.
TEST_F(StudentImportDlgTest, AnImportDoesNotWaitForPictureDecodes)
{
    m_dir.write("in.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,张三,1\r\n"));
    qmk::ScopedDetachedGate decodes;
    for (int decode = 0; decode <= qmk::kMaxDetachedThreads; ++decode)
        ASSERT_TRUE(qmk::StartDetached([] {}));
    ASSERT_TRUE(RunEventsUntil([&] { return decodes.held() == qmk::kMaxDetachedThreads; }, kNoReadComesNear));

    ScopedMessageRecorder messages;
    CStudentImportDlg dlg;
    import(dlg, 1109, "in.csv");
    EXPECT_EQ(messages.texts(), QStringList{"导入成功"});
    EXPECT_EQ(roster(), "考号,姓名,班级\r\n0101,张三,1\r\n");
    EXPECT_EQ(qmk::CountDetached().queued, 1);
    EXPECT_EQ(decodes.held(), qmk::kMaxDetachedThreads);
    decodes.open();
    EXPECT_TRUE(qmk::WaitForDetached(600s));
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
