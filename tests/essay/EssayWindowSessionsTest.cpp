// The essay window over several sessions, run as a teacher works: scores saved, the window closed, opened
// again on the same questions, more scored and saved.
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

} // namespace
