// The report window offscreen: opened from its menu command on a graded grade, its views, sorts and the
// four reports, the grade it shows, and the failures it reports.
#include "CalendarDate.h"
#include "Commands.h"
#include "FileDialogs.h"
#include "GoldenExam.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ReportExportDlg.h"
#include "ScopedWorkDir.h"
#include "SpreadsheetProbe.h"
#include "WindowDriver.h"
#include "XlsxContents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmk;

namespace {

using Lines = std::vector<std::string>;

// Object id of the result list table; Numbers, Cell and Header all read through it.
constexpr int kList = 1059;
// The separator line the score report writes before and after its average line, matched exactly.
const char* const kStars = "★★★★★★★★★★★★★★★★★★★";

// Grade 初一 graded and saved (the golden exam) with a roster of four; grade 初二 with results only.
class ReportWindowTest : public ::testing::Test {
protected:
    // The ini names 初一 and 数学 as the last grade and subject and lists two grades. Only 初一 gets a
    // key file and a roster, so the 初二 reports below fail for want of them.
    void SetUp() override
    {
        m_dir.write("qmk.ini", golden::Gbk({"[LastTime]", "grade=初一", "subject=数学", "[GradeStudentInfoIn]",
                                            "1=初二", "2=初一"}));
        m_dir.write("data/初一/result.csv", golden::Gbk(golden::kResultFileLines));
        m_dir.write("data/初一/LastExamKeys.csv", golden::Gbk(golden::kAnswerKeyFileLines));
        // A roster of four in classes 1 and 2. Class 1 holds 1001 and 1002, and both have result
        // lines, which the absence report counts.
        m_dir.write("StudentInfo/初一.csv",
                    golden::Gbk({"考号,姓名,班级", "1001,张三,1", "1002,李四,1", "1003,王五,2", "1004,赵六,2"}));
        m_dir.write("data/初二/result.csv", golden::Gbk({"考号,姓名,班级,总分,第1题,", "2001,周一,1,5.0,B,"}));
    }

    // Exam numbers of the listed rows in display order, read from column 0.
    static QStringList Numbers(const QWidget& window)
    {
        QStringList numbers;
        for (int row = 0; row < Child<QTableWidget>(window, kList)->rowCount(); ++row)
            numbers << Cell(window, kList, row, 0);
        return numbers;
    }

    // Only sets the edit's text; nothing is filtered until a button is clicked.
    static void Type(const QWidget& window, int id, const char* text)
    {
        Child<QLineEdit>(window, id)->setText(QString::fromUtf8(text));
    }

    // Report titles begin with the current date's text, so the expected lines are built at run
    // time.
    static std::string Today() { return CalendarDate::Today().Text(); }

    // Members are built in declaration order, so the work directory is in place before CQMKApp is
    // built, and the app is destroyed before the directory goes away.
    ScopedWorkDir m_dir;
    CQMKApp m_app;
};

TEST_F(ReportWindowTest, OpensFromTheMenuThenFiltersSortsAndExportsEveryReport)
{
    // This subject differs from the ini's. It is still 英语 right after the first report and becomes
    // 数学 once the window has closed, which shows when the window changes it.
    m_app.m_strSubject = "英语";
    CMainFrame frame(ProgramCommands());
    ScopedMessageRecorder messages;
    ScopedFileDialogRecorder files;
    // Set only as the last step of the timer callback. A failed ASSERT inside the callback returns
    // early, and the check after trigger then fails instead of passing silently.
    bool driven = false;
    // Queued before trigger because trigger opens the window modally and returns only when it
    // closes. The zero-delay timer fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), "IDD150");
        EXPECT_EQ(window->windowTitle(), "报表导出");
        EXPECT_EQ(Child<QGroupBox>(*window, 1066)->title(), "初一-数学");
        EXPECT_EQ(Child<QComboBox>(*window, 1008)->currentText(), "初一");
        EXPECT_EQ(Header(*window, kList, 4), "第1题");
        // Lines come in the result file's order, and label 1067 shows how many are listed.
        EXPECT_EQ(Numbers(*window), (QStringList{"1003", "1002", "1001"}));
        EXPECT_EQ(Child<QLabel>(*window, 1067)->text(), "3");

        // With 1 typed in edit 1060, pressing 1063 keeps only the two class-1 lines.
        Type(*window, 1060, "1");
        ClickButton(*window, 1063);
        EXPECT_EQ(Numbers(*window), (QStringList{"1002", "1001"}));
        ClickButton(*window, 1069);  // the first press lists the highest total first
        EXPECT_EQ(Numbers(*window), (QStringList{"1001", "1002"}));

        // CSV, as no spreadsheet program is found. The absence report goes first: its title takes the
        // grade's own subject, and it leaves the exam's subject alone.
        {
            // Every probe answers false, so each report falls back to a CSV file. The probe is
            // replaced only for this block.
            ScopedSpreadsheetProbe none([](SpreadsheetProgram) { return false; });
            // File names are queued in the order the buttons are pressed below: 1101 first, then
            // 1070, 1099 and 1100.
            for (const char* name : {"absence", "score", "correct", "blank"})
                files.answerNext(QString::fromUtf8(name));
            ClickButton(*window, 1101);
            EXPECT_EQ(m_app.m_strSubject, "英语");
            for (const int button : {1070, 1099, 1100})
                ClickButton(*window, button);
        }
        // Workbooks, from the first program.
        for (const char* name : {"absence", "score", "correct", "blank"})
            files.answerNext(QString::fromUtf8(name));
        for (const int button : {1101, 1070, 1099, 1100})
            ClickButton(*window, button);
        driven = true;
        window->close();
    });
    // Returns only after the callback has closed the window.
    frame.action(menu::ReportExport)->trigger();
    ASSERT_TRUE(driven);

    EXPECT_EQ(m_app.m_strGrade, "初一");
    EXPECT_EQ(m_app.m_strSubject, "数学");
    const std::string title = Today() + "_初一_数学";
    // The class filter typed earlier still applies, so the report names class 1 and counts its two
    // roster students, neither of them absent.
    EXPECT_EQ(golden::Bytes("absence.csv"),
              golden::Gbk({"【" + title + "_1班缺考情况】", "共有学生【2】人，其中缺考【0】人，缺考率为【0.0%】。", "缺考名单如下："}));
    // Worked numbers over the two class-1 lines in sorted order: the average is (10.0 + 6.0) / 2 =
    // 8.00. Question 1 is right only for 1001, giving 50.0%. Question 3 counts 1001's AC but not
    // 1002's partial (A), also 50.0%.
    EXPECT_EQ(golden::Bytes("score.csv"),
              golden::Gbk({"【" + title + "】", "", "考号,姓名,班级,得分", "1001,张三,1,10.0", "1002,李四,1,6.0", kStars,
                           "这次考试的平均分是：8.00", kStars, "第1题的正答率为：50.0%。", "第2题的正答率为：100.0%。",
                           "第3题的正答率为：50.0%。"}));
    // Each letter a student marked is counted, whatever form the cell has. On question 2 both
    // students chose BCD, so B, C and D each reach 2 of 2, which is 100.0%, and the percentages
    // need not sum to 100.
    EXPECT_EQ(golden::Bytes("correct.csv"),
              golden::Gbk({"【" + title + "_1班考试正答率】",
                           "第1题的正答率为：50.0%。,选A人数为1人，比例为50.0%,选B人数为1人，比例为50.0%,"
                           "选C人数为0人，比例为0.0%,选D人数为0人，比例为0.0%",
                           "第2题的正答率为：100.0%。,选A人数为0人，比例为0.0%,选B人数为2人，比例为100.0%,"
                           "选C人数为2人，比例为100.0%,选D人数为2人，比例为100.0%",
                           "第3题的正答率为：50.0%。,选A人数为2人，比例为100.0%,选B人数为0人，比例为0.0%,"
                           "选C人数为1人，比例为50.0%,选D人数为0人，比例为0.0%"}));
    // Two students times three questions gives 6. The 【漏选】 cell belongs to 1003 in class 2,
    // outside the filter, so none are blank.
    EXPECT_EQ(golden::Bytes("blank.csv"), golden::Gbk({"【" + title + "_1班考试未涂率】",
                                                        "本次考试共有【6】题，其中漏选【0】题。", "未涂率为：0.0%。"}));

    const struct {
        const char* file;
        const char* sheet;
        const char* a1;
    } workbooks[] = {
        {"absence.xlsx", "缺考信息报表", "初一1班缺考情况"},
        {"score.xlsx", "成绩报表", nullptr},
        {"correct.xlsx", "正答率报表", "初一1班正答率"},
        {"blank.xlsx", "填涂率报表", "初一1班未涂率"},
    };
    // The score workbook holds the full title in A1; the other three hold the grade and class
    // form.
    for (const auto& workbook : workbooks) {
        const std::optional<xlsx::Sheet> saved = xlsx::Read(workbook.file);
        ASSERT_TRUE(saved) << workbook.file;
        EXPECT_EQ(saved->name, workbook.sheet);
        EXPECT_EQ(saved->text("A1"), workbook.a1 ? std::string(workbook.a1) : title) << workbook.file;
    }

    const std::vector<FileDialogRequest>& asked = files.requests();
    // Two rounds of four save dialogs. The initial names repeat every four, and the score report
    // offers none.
    ASSERT_EQ(asked.size(), 8u);
    const QStringList offered{"初一1班缺考情况", "", "初一1班正答率", "初一1班未涂率"};
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i].initialPath, offered[static_cast<qsizetype>(i % 4)]) << i;
    // The first round offers CSV files; the second, after the probe block, offers workbooks.
    EXPECT_EQ(asked[0].filter, "CSV文件(*.csv)");
    EXPECT_EQ(asked[4].filter, "Excel文件(*.xlsx)");
    EXPECT_EQ(messages.texts(), (QStringList{"缺考情况报表已保存至：absence.csv", "成绩已保存至：score.csv",
                                             "正答率报表已保存至：correct.csv", "未涂率报表已保存至：blank.csv",
                                             "报表已另存至：absence.xlsx", "报表已另存至：score.xlsx",
                                             "正答率报表已保存至：correct.xlsx", "报表已另存至：blank.xlsx"}));
}

TEST_F(ReportWindowTest, TheGradeShownRulesUntilTheGradeViewChangesIt)
{
    ScopedMessageRecorder messages;
    ScopedFileDialogRecorder files;
    ScopedSpreadsheetProbe none([](SpreadsheetProgram) { return false; });
    // Constructed directly rather than from the menu, and not shown, so clicks run without a modal
    // loop.
    CReportExportDlg window;

    // Another grade chosen in the box but not viewed: the views and reports keep to the grade shown.
    Child<QComboBox>(window, 1008)->setCurrentText("初二");
    ClickButton(window, 1063);
    EXPECT_EQ(Numbers(window), (QStringList{"1003", "1002", "1001"}));
    files.answerNext("blank");
    ClickButton(window, 1100);
    EXPECT_EQ(files.requests().back().initialPath, "初一未涂率");
    // Worked numbers for the whole grade shown: 3 lines times 3 questions is 9, with one 【漏选】
    // cell, so 1 / 9 = 11.1%. The title has no class part.
    EXPECT_EQ(golden::Bytes("blank.csv"), golden::Gbk({"【" + Today() + "_初一_数学_考试未涂率】",
                                                        "本次考试共有【9】题，其中漏选【1】题。", "未涂率为：11.1%。"}));
    EXPECT_EQ(m_app.m_strGrade, "初一");

    // The grade view shows 初二; its key file is missing, so the exam keeps the key it has, whole.
    ClickButton(window, 1071);
    EXPECT_EQ(Child<QGroupBox>(window, 1066)->title(), "初二");
    EXPECT_EQ(Numbers(window), (QStringList{"2001"}));
    EXPECT_EQ(Header(window, kList, 4), "第1题");
    // The missing key file is reported with the stop icon, while the question count and slot 2's
    // answer stay 初一's.
    ASSERT_FALSE(messages.requests().empty());
    EXPECT_EQ(messages.requests().back().text, "没有找到 data/初二/LastExamKeys.csv。");
    EXPECT_EQ(messages.requests().back().icon, MsgIcon::Stop);
    EXPECT_EQ(m_app.m_nQuestionCount, 3);
    EXPECT_EQ(m_app.m_strAnswer[2], "BCD");

    // Reports of 初二: no key file, no roster, so no file is written.
    const std::size_t before = messages.requests().size();
    files.answerNext("blank2");
    ClickButton(window, 1100);
    files.answerNext("absence2");
    ClickButton(window, 1101);
    // Each report shows one message and saves nothing. Blank stops on the key file; absence stops
    // on the roster, whose path is given in full under the work directory.
    ASSERT_EQ(messages.requests().size(), before + 2);
    EXPECT_EQ(messages.requests()[before].text, "没有找到 data/初二/LastExamKeys.csv。");
    EXPECT_EQ(messages.requests()[before + 1].text,
              QString::fromStdString("没有找到 " + (m_dir.path() / "StudentInfo/初二.csv").string() + "。"));
    EXPECT_FALSE(std::filesystem::exists("blank2.csv"));
    EXPECT_FALSE(std::filesystem::exists("absence2.csv"));
    // The grade view has now moved the app to 初二.
    EXPECT_EQ(m_app.m_strGrade, "初二");
}

TEST_F(ReportWindowTest, FieldFailuresAreShownAndTheViewGoesOnWithTheMembers)
{
    ScopedMessageRecorder messages;
    CReportExportDlg window;
    // Shown so that isVisible can tell whether a close was refused.
    window.show();

    // Any class is a filter, a number or as it is written: one that no line holds lists nobody.
    for (const char* className : {"150", "初三(1)班"}) {
        Type(window, 1060, className);
        ClickButton(window, 1063);
        EXPECT_TRUE(messages.texts().isEmpty()) << className;
        // A number that matches no class in the file and a class written as text both give an
        // empty list, a count of 0 and no message.
        EXPECT_TRUE(Numbers(window).isEmpty()) << className;
        EXPECT_EQ(Child<QLabel>(window, 1067)->text(), "0") << className;
    }

    // Class 0 sets the class filter back to every class before the exam-number view is tried.
    Type(window, 1060, "0");
    ClickButton(window, 1064);  // no exam number typed
    EXPECT_EQ(messages.texts().back(), "请输入考号");
    EXPECT_TRUE(Numbers(window).isEmpty());

    // A lower bound with an empty upper one, so reading the fields fails at the upper bound, and
    // the close press below is refused.
    Type(window, 1113, "60");
    Type(window, 1114, "");
    ClickButton(window, 1);  // "关闭" with a field that fails keeps the window
    EXPECT_EQ(messages.texts().back(), "请键入一个整数。");
    EXPECT_TRUE(window.isVisible());

    // A filter edit that gains the focus makes its view the default button.
    QFocusEvent focusIn(QEvent::FocusIn);
    // The focus event goes straight to each edit. 1113 makes 1073 the default button, then 1061
    // moves the default to 1064 and takes it from 1073.
    QApplication::sendEvent(Child<QLineEdit>(window, 1113), &focusIn);
    EXPECT_TRUE(Child<QPushButton>(window, 1073)->isDefault());
    QApplication::sendEvent(Child<QLineEdit>(window, 1061), &focusIn);
    EXPECT_TRUE(Child<QPushButton>(window, 1064)->isDefault());
    EXPECT_FALSE(Child<QPushButton>(window, 1073)->isDefault());

    // With both bounds valid, the same close press is accepted.
    Type(window, 1114, "80");
    ClickButton(window, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
