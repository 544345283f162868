// The main window's menu, toolbar and command prompts as data.
#pragma once

#include <span>
#include <string_view>

namespace qmk::menu {

// Command ids of the main window.
enum Command : int {
    GradesAndSubjects = 32772,
    ExamNumberDigits = 32773,
    StudentList = 32774,
    EnterAnswerKey = 32776,
    ImportStudents = 32777,
    ReportExport = 32780,
    CameraGrading = 32785,
    BackgroundPicture = 32792,
    AutoBackup = 32803,
    HelpManual = 32804,
    ResultCorrection = 32805,
    SoftwareUpdate = 32806,
    Faq = 32807,
    AnswerSheetWorkbook = 32809,
    VoiceTest = 32811,
    ImageFolderGrading = 32812,
    SubjectiveGrading = 32814,
    About = 57664,
};

inline constexpr int kSeparator = 0;

struct MenuItem {
    std::string_view text; // the part after "\t", when there is one, is the key that runs the command
    int id;                // kSeparator for a separator line
};

struct Popup {
    std::string_view title;
    std::span<const MenuItem> items;
};

std::span<const Popup> MainMenu();
std::span<const int> ToolbarCommands();

struct CommandPrompt {
    std::string_view statusTip;
    std::string_view toolTip;
};
// The status-bar prompt and tooltip of a command; empty texts when it has none.
CommandPrompt PromptOf(int id);

} // namespace qmk::menu
