// The windows every main-window command opens. A command without a row here stays disabled.
#include "Commands.h"

#include "AnswerKeyCommand.h"
#include "AutoBackupDlg.h"
#include "BackgroundDlg.h"
#include "CameraGradingDlg.h"
#include "CodeNumDlg.h"
#include "DocumentCommands.h"
#include "FaqDlg.h"
#include "ImageFolderGradingDlg.h"
#include "MenuTable.h"
#include "QMKGSSetSheet.h"
#include "ReportExportDlg.h"
#include "ResultCorrectDlg.h"
#include "SoftwareUpdateDlg.h"
#include "StudentImportDlg.h"
#include "StudentInfoDlg.h"
#include "SubjectiveGradingDlg.h"
#include "VoiceTestDlg.h"

namespace qmk {
namespace {

// A command that runs one modal window of the given class, owned by the main window.
template <typename Dialog>
CommandHandler Modal()
{
    // The handler captures nothing, so each run of the command builds a new window and nothing
    // carries over from an earlier run.
    return [](QWidget* mainWindow) {
        // The window is parented to the main window and lives on this handler's stack, so it is
        // destroyed as soon as the handler returns.
        Dialog dialog(mainWindow);
        // exec() blocks in its own event loop until the window closes; its result code is ignored.
        dialog.exec();
    };
}

} // namespace

// Each row pairs a menu command with the handler run when it is chosen. Three rows call a function
// instead of opening one window class: answer-key entry, the answer-sheet workbook and the help
// file.
CommandTable ProgramCommands()
{
    using namespace menu;
    return {
        {GradesAndSubjects, Modal<CQMKGSSetSheet>()},
        {ExamNumberDigits, Modal<CCodeNumDlg>()},
        {AutoBackup, Modal<CAutoBackupDlg>()},
        {BackgroundPicture, Modal<CBackgroundDlg>()},
        {ImportStudents, Modal<CStudentImportDlg>()},
        {menu::StudentList, Modal<CStudentInfoDlg>()},
        {EnterAnswerKey, [](QWidget* mainWindow) { OnEnterAnswerKey(mainWindow); }},
        {CameraGrading, Modal<CCameraGradingDlg>()},
        {ImageFolderGrading, Modal<CImageFolderGradingDlg>()},
        {ReportExport, Modal<CReportExportDlg>()},
        {SubjectiveGrading, Modal<CSubjectiveGradingDlg>()},
        {ResultCorrection, Modal<CResultCorrectDlg>()},
        {AnswerSheetWorkbook, [](QWidget* mainWindow) { OpenAnswerSheetWorkbook(mainWindow); }},
        {HelpManual, [](QWidget* mainWindow) { OpenHelpFile(mainWindow); }},
        {Faq, Modal<CFaqDlg>()},
        {SoftwareUpdate, Modal<CSoftwareUpdateDlg>()},
        {VoiceTest, Modal<CVoiceTestDlg>()},
    };
}

} // namespace qmk
