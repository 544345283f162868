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

    // "保存结果" clicked over an earlier file that is to be kept: it goes to today's name, the teacher is
    // told why and where, then that the results were saved.
    void SaveKeeping(CSubjectiveGradingDlg& dlg, const std::string& why, const std::string& earlier)
    {
        const std::string kept = "data/初一/result_zgt_" + CalendarDate::Today().Text() + ".csv";
        PressButton(dlg, 1276);
        EXPECT_EQ(messages.texts().mid(messages.texts().size() - 2), (QStringList{Q(why + kept), kSavedTo}));
        EXPECT_EQ(ReadFileBytes(kept), earlier);
    }
};

// Scores saved in one session show again once the same questions are set up, count as 已阅 and are saved
// again by the next, also those of a student result.csv no longer lists; a save for other questions keeps
// the earlier file under a dated name and says so.
TEST_F(EssaySessions, ScoresOfEarlierSessionsShowAgainAndEverySaveKeepsThem)
{
    const std::string threeStudents = ReadFileBytes("data/初一/result.csv").value();
    dir.write("data/初一/result.csv", threeStudents + ToGbk("1004,赵六,3,8.0,B,\r\n"));
    WritePicture("1004");
    {  // Day one: 1001 and 1004, closed with 是. 1004's row then leaves result.csv.
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        Score(dlg, {{0, "7+4+"}, {3, "5+1+"}});
        CloseSaving(dlg);
    }
    dir.write("data/初一/result.csv", threeStudents);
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
                                      "1003,王五,1,4.0,,,,\r\n"
                                      "1004,赵六,3,8.0,6.0,5,1,\r\n");
    EXPECT_EQ(ReadFileBytes(kEssayResultFile), twoDays);

    CSubjectiveGradingDlg dlg;  // Day three, with other questions.
    ShowModal(dlg);
    SetUpQuestions(dlg, "1", {{"", "20"}});
    EXPECT_EQ(Label(dlg, 1331), "0");
    Score(dlg, {{0, "15+"}});
    SaveKeeping(dlg, "此前保存的主观题成绩是另一套题目设置的，已另存为：", twoDays);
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
        "此前保存的2条主观题成绩无法确定是哪位学生的（考号为XXXX、为空或重复，或同一考号的姓名不同），未填回，保存时仍保留在文件中");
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

// The file as a spreadsheet saves it: GBK or UTF-8 with or without a byte-order mark, every field quoted
// or only those that need it, and its line ends.
struct SpreadsheetSave {
    const char* name;
    bool utf8;
    const char* byteOrderMark;
    bool quotesEveryField;
    const char* lineEnd;
};

std::string SavedAs(const SpreadsheetSave& save, const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t f = 0; f < row.size(); ++f) {
            const bool quoted = save.quotesEveryField || row[f].find(',') != std::string::npos;
            text += (f > 0 ? "," : "") + (quoted ? "\"" + row[f] + "\"" : row[f]);
        }
        text += save.lineEnd;
    }
    return save.byteOrderMark + (save.utf8 ? text : ToGbk(text));
}

// Between two sessions the teacher opens the file in a spreadsheet, puts a column 座号 after 姓名, gives
// the empty column after the last question the title 备注, fills it in and saves. The next session reads
// the file by its titles, scores as before, and its save keeps both columns, after the questions.
TEST_F(EssaySessions, ColumnsATeacherAddedAreReadByTheirTitlesAndKept)
{
    {
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        Score(dlg, {{0, "7+4+"}, {1, "6+2h+"}});
        CloseSaving(dlg);
    }
    WritePicture("1003");
    const std::vector<std::vector<std::string>> edited = {
        {"考号", "姓名", "座号", "班级", "客观题得分", "主观题得分", "1", "2|作文", "备注"},
        {"1001", "张三", "12", "1", "10.0", "11.0", "7", "4", ""},
        {"1002", "李四", "3", "2", "5.0", "8.5", "6", "2.5", "迟交,已补"},
        {"1003", "王五", "", "1", "4.0", "", "", "", "缺考"},
    };
    const SpreadsheetSave saves[] = {
        {"GBK", false, "", false, "\r\n"},
        {"UTF-8 with its mark, all quoted", true, "\xEF\xBB\xBF", true, "\r\n"},
        {"UTF-8, CR", true, "", false, "\r"},
        {"UTF-8, LF", true, "", true, "\n"},
    };
    for (const SpreadsheetSave& save : saves) {
        dir.write(kEssayResultFile, SavedAs(save, edited));
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        EXPECT_EQ(messages.texts().back(), "模板导入成功") << save.name;
        EXPECT_EQ(Cell(dlg, 1306, 0, 5), "11.0") << save.name;
        EXPECT_EQ(Cell(dlg, 1306, 1, 7), "2.5") << save.name;
        EXPECT_EQ(Label(dlg, 1331), "2") << save.name;
        Score(dlg, {{2, "9+5+"}});
        PressButton(dlg, 1276);
        EXPECT_EQ(messages.texts().back(), kSavedTo) << save.name;
        EXPECT_EQ(ReadFileBytes(kEssayResultFile),
                  ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,座号,备注,\r\n"
                        "1001,张三,1,10.0,11.0,7,4,12,,\r\n"
                        "1002,李四,2,5.0,8.5,6,2.5,3,\"迟交,已补\",\r\n"
                        "1003,王五,1,4.0,14.0,9,5,,缺考,\r\n")) << save.name;
        window_input::Key(dlg, Qt::Key_Escape);
    }
}

// A copy of the file cut off while it was written ends in part of a line: that line is no scored student.
// The whole lines go back; the save keeps the cut file under a dated name, says so, and writes every
// student whole.
TEST_F(EssaySessions, ALastLineCutShortIsNoScoredStudentAndTheFileIsKept)
{
    {
        CSubjectiveGradingDlg dlg;
        Open(dlg);
        Score(dlg, {{0, "7+4+"}, {1, "6+2h+"}});
        CloseSaving(dlg);
    }
    const std::string whole = ReadFileBytes(kEssayResultFile).value();
    const std::string cut = whole.substr(0, whole.find("8.5,6,2") + 7);
    dir.write(kEssayResultFile, cut);

    CSubjectiveGradingDlg dlg;
    Open(dlg);
    EXPECT_EQ(messages.texts().back(),
              "模板导入成功\n此前保存的主观题成绩文件最后一行不完整，未填回，保存时原文件另存一份");
    EXPECT_EQ(Cell(dlg, 1306, 0, 5), "11.0");
    EXPECT_EQ(Cell(dlg, 1306, 1, 5), "");
    EXPECT_EQ(Label(dlg, 1331), "1");
    Score(dlg, {{1, "6+2h+"}});
    SaveKeeping(dlg, "此前保存的主观题成绩文件不完整或无法读取，已原样另存为：", cut);
    EXPECT_EQ(ReadFileBytes(kEssayResultFile), whole);
}

} // namespace
