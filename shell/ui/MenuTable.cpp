// The main window's menu, toolbar and command prompts as data.
#include "MenuTable.h"

namespace qmk::menu {
namespace {

// Each text is the caption with its mnemonic, then a tab and the shortcut. MainFrame splits at the
// tab and makes the part after it the action's key. A row with kSeparator (0) and empty text
// becomes a separator line, not an action.
constexpr MenuItem kSettings[] = {
    {"", kSeparator},
    {"年级科目(&S)\tCtrl+S", GradesAndSubjects},
    {"考号定义(&C)\tCtrl+C", ExamNumberDigits},
    {"", kSeparator},
    {"自动备份(&B)", AutoBackup}, // Ctrl+B starts grading
    {"背景图片(&P)\tCtrl+P", BackgroundPicture},
};
constexpr MenuItem kStudents[] = {
    {"导入学生信息(&I)\tCtrl+I", ImportStudents},
    {"查看管理(&M)\tCtrl+M", StudentList},
};
constexpr MenuItem kAnswerKey[] = {{"录入答案(&A)\tCtrl+A", EnterAnswerKey}};
constexpr MenuItem kGrading[] = {
    {"开始阅卷(&B)\tCtrl+B", CameraGrading},
    {"处理文件夹图片", ImageFolderGrading},
    {"主观题（问答题）阅卷", SubjectiveGrading},
};
constexpr MenuItem kCorrection[] = {{"阅卷修改(&F)\tCtrl+F", ResultCorrection}};
constexpr MenuItem kReports[] = {
    {"", kSeparator},
    {"成绩分析与导出(&R)\tCtrl+R", ReportExport},
};
constexpr MenuItem kSheets[] = {{"打开答题卡文件", AnswerSheetWorkbook}};
constexpr MenuItem kUpdate[] = {{"软件更新(&U)\tCtrl+U", SoftwareUpdate}};
constexpr MenuItem kHelp[] = {
    {"常见问题", Faq},
    {"帮助手册", HelpManual},
    {"语音环境测试", VoiceTest},
    {"", kSeparator},
    {"关于 QMK(&A)...", About},
};

// The popups appear on the menu bar in this order. Each one spans the whole array of its items
// above.
constexpr Popup kMenu[] = {
    {"软件设置", kSettings}, {"学生信息", kStudents}, {"录入答案", kAnswerKey},
    {"开始阅卷", kGrading},  {"阅卷修改", kCorrection}, {"成绩分析", kReports},
    {"答题卡", kSheets},     {"软件更新", kUpdate},     {"帮助(&H)", kHelp},
};

// The toolbar shows these seven commands in this order. It reuses the actions buildMenu made, and
// all seven appear in kMenu; an id missing from the menu would yield a null action.
constexpr int kToolbar[] = {GradesAndSubjects, StudentList, EnterAnswerKey, CameraGrading,
                            ReportExport, AnswerSheetWorkbook, About};

struct PromptRow {
    int id;
    CommandPrompt prompt;
};
// BackgroundPicture and AutoBackup have only a status tip, so MainFrame uses the action's own text
// as their tooltip. Commands not listed here, such as ImportStudents, get both texts empty.
constexpr PromptRow kPrompts[] = {
    {GradesAndSubjects, {"设置年级和科目", "年级科目设置"}},
    {StudentList, {"对学生信息进行修改，增加和删除等操作", "学生信息管理"}},
    {EnterAnswerKey, {"录入标准答案&设置分数", "录入标准答案"}},
    {ReportExport, {"自定义导出成绩", "成绩分析和报表导出"}},
    {CameraGrading, {"当您正确录入标准答案后，请点击此处进行阅卷。", "开始阅卷"}},
    {BackgroundPicture, {"背景图片变换功能设置", ""}},
    {AutoBackup, {"阅卷过程中程序自动备份设置", ""}},
    {AnswerSheetWorkbook, {"答题卡Excel文件", "打开答题卡Excel文件"}},
    {About, {"显示程序信息，版本号和版权", "关于"}},
};

} // namespace

// Both spans view constexpr arrays with static storage, so they stay valid for the whole run.
std::span<const Popup> MainMenu() { return kMenu; }
std::span<const int> ToolbarCommands() { return kToolbar; }

// A linear search over the rows in which the first match wins. An unknown id returns two empty
// views.
CommandPrompt PromptOf(int id)
{
    for (const auto& row : kPrompts) {
        if (row.id == id)
            return row.prompt;
    }
    return {};
}

} // namespace qmk::menu
