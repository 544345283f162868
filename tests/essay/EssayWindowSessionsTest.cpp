// The essay window over several sessions, run as a teacher works: scores saved, the window closed, opened
// again on the same questions, more scored and saved. Each save keeps every earlier score and gives it to
// no other student.
#include "CalendarDate.h"
#include "EssayWindowDriver.h"
#include "EssayWindowFixture.h"
#include "SubjectiveGradingDlg.h"
#include "TextFile.h"
#include "WidgetIds.h"
#include "WindowSystemInput.h"

using namespace qmk;

namespace {

const QString kTemplate = QStringLiteral("data/t.tpl");
const QString kSavedTo = QStringLiteral("此次结果已原封保存至：data/初一/result_zgt.csv");

// The window of a session on the template's questions "1" (10 points) and "2|作文" (5 points).
class EssaySessions : public EssayWindow {
protected:
    void SetUp() override
    {
        EssayWindow::SetUp();
        dir.write("data/t.tpl", ToGbk("1,,10\r\n2,作文,5\r\n"));
    }

    // Opens the window and imports the template, as a session starts.
    static void Open(CSubjectiveGradingDlg& dlg)
    {
        ShowModal(dlg);
        ImportTemplate(dlg, kTemplate);
    }

    // Scores the sheets of the rows, each with its keys, as the teacher picks them.
    static void Score(CSubjectiveGradingDlg& dlg, std::initializer_list<std::pair<int, const char*>> sheets)
    {
        for (const auto& [row, keys] : sheets) {
            PressRow(dlg, 1306, row);
            PressKeypad(dlg, keys);
        }
    }

    // "关闭" answered "是": the scores are saved and the window closes.
    void CloseSaving(CSubjectiveGradingDlg& dlg)
    {
        messages.answerNext(MsgResult::Yes);
        PressButton(dlg, 1296);
        EXPECT_FALSE(dlg.isVisible());
    }

    std::string KeptName() const { return "data/初一/result_zgt_" + CalendarDate::Today().Text() + ".csv"; }
};

// Scores saved in one session show again once the same questions are set up, count as 已阅 and are saved
// again by the next; a save for other questions keeps the earlier file under a dated name and says so.
TEST_F(EssaySessions, ScoresOfEarlierSessionsShowAgainAndEverySaveKeepsThem)
{
    {  // Day one: 1001, closed with 是.
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        Score(dlg, {{0, "7+4+"}});
        CloseSaving(dlg);
    }
    {  // Day two: the same template brings 1001's scores back; 1002 is scored and the file saved.
        CSubjectiveGradingDlg dlg;
        ShowModal(dlg);
        EXPECT_EQ(Label(dlg, 1331), "0");
        ImportTemplate(dlg, kTemplate);
        EXPECT_EQ(messages.texts().back(), "模板导入成功");
        EXPECT_EQ(Cell(dlg, 1306, 0, 5), "11.0");
        EXPECT_EQ(Cell(dlg, 1306, 0, 7), "4");
        EXPECT_EQ(Label(dlg, 1331), "1");
        Score(dlg, {{1, "6+2h+"}});
        PressButton(dlg, 1276);
        EXPECT_EQ(messages.texts().back(), kSavedTo);
        window_input::Key(dlg, Qt::Key_Escape);
    }
    const std::string twoDays = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n"
                                      "1001,张三,1,10.0,11.0,7,4,\r\n"
                                      "1002,李四,2,5.0,8.5,6,2.5,\r\n"
                                      "1003,王五,1,4.0,,,,\r\n");
    EXPECT_EQ(ReadFileBytes(kEssayResultFile), twoDays);

    CSubjectiveGradingDlg dlg;  // Day three, with other questions.
    ShowModal(dlg);
    SetUpQuestions(dlg, "1", {{"", "20"}});
    EXPECT_EQ(Label(dlg, 1331), "0");
    Score(dlg, {{0, "15+"}});
    PressButton(dlg, 1276);
    EXPECT_EQ(messages.texts().mid(messages.texts().size() - 2),
              (QStringList{Q("此前保存的主观题成绩是另一套题目设置的，已另存为：" + KeptName()), kSavedTo}));
    EXPECT_EQ(ReadFileBytes(KeptName()), twoDays);
    EXPECT_EQ(ReadFileBytes(kEssayResultFile), ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,\r\n"
                                                     "1001,张三,1,10.0,15.0,15,\r\n"
                                                     "1002,李四,2,5.0,,,\r\n"
                                                     "1003,王五,1,4.0,,,\r\n"));
}

// Sheets graded with 忽略考号 all carry "XXXX": a saved score goes back to the row that holds what its line
// holds (here the objective total) and to no other. Two rows holding the same get neither score back, the
// teacher is told, and every save keeps both lines without doubling them.
TEST_F(EssaySessions, ScoresOfStudentsWithoutANumberGoBackOnlyToTheirOwn)
{
    dir.write("data/初一/result.csv", ToGbk("考号,姓名,班级,总分,第1题,\r\n"
                                            "XXXX,,,6.0,A,\r\n"
                                            "1001,张三,1,10.0,A,\r\n"
                                            "XXXX,,,8.0,B,\r\n"
                                            "XXXX,,,7.0,A,\r\n"
                                            "XXXX,,,7.0,C,\r\n"));
    WritePicture("XXXX");
    {
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        Score(dlg, {{0, "1+1+"}, {2, "2+2+"}, {3, "3+3+"}, {4, "4+4+"}});
        CloseSaving(dlg);
    }
    const std::string title = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n");
    const std::string apart = ToGbk("XXXX,,,8.0,4.0,2,2,\r\n");
    const std::string alike = ToGbk("XXXX,,,7.0,6.0,3,3,\r\nXXXX,,,7.0,8.0,4,4,\r\n");
    EXPECT_EQ(ReadFileBytes(kEssayResultFile),
              title + ToGbk("XXXX,,,6.0,2.0,1,1,\r\n1001,张三,1,10.0,,,,\r\n") + apart + alike);

    const QString notTaken = QStringLiteral(
        "此前保存的2条主观题成绩无法确定是哪位学生的（考号为XXXX、为空或重复），未填回，保存时仍保留在文件中");
    const std::string twoDays = title + ToGbk("XXXX,,,6.0,2.0,1,1,\r\n1001,张三,1,10.0,10.0,5,5,\r\n") + apart
                              + ToGbk("XXXX,,,7.0,,,,\r\nXXXX,,,7.0,,,,\r\n") + alike;
    for (const char* day : {"two", "three"}) {
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        EXPECT_EQ(messages.texts().back(), "模板导入成功\n" + notTaken) << day;
        const QString totals[] = {"2.0", day == std::string("two") ? "" : "10.0", "4.0", "", ""};
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(Cell(dlg, 1306, row, 5), totals[row]) << day << " row " << row;
        if (day == std::string("two"))
            Score(dlg, {{1, "5+5+"}});
        PressButton(dlg, 1276);
        EXPECT_EQ(ReadFileBytes(kEssayResultFile), twoDays) << day;
        window_input::Key(dlg, Qt::Key_Escape);
    }
}

} // namespace
