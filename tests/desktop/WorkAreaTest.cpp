// Every window of the program, opened from the main window's menu as a teacher opens it, lies whole
// inside the work area the window manager reports, its title bar and borders included.
#include "WindowChecks.h"

#include "AppInstance.h"
#include "Commands.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"

#include <QTimer>

using desktop_checks::ExpectInsideTheWorkArea;

namespace {

class WorkArea : public DesktopTest {
protected:
    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(WorkArea, EveryWindowOfTheMenuLiesInsideIt)
{
    using namespace qmk::menu;
    const int commands[] = {GradesAndSubjects, ExamNumberDigits, AutoBackup,        BackgroundPicture,
                            ImportStudents,    StudentList,      EnterAnswerKey,    CameraGrading,
                            ImageFolderGrading, SubjectiveGrading, ResultCorrection, ReportExport,
                            SoftwareUpdate,    Faq,              VoiceTest,         About};
    auto frame = qmk::InitInstance(qmk::ProgramCommands());
    ExpectInsideTheWorkArea(Desktop(), *frame);
    qmk::ScopedMessageRecorder messages; // windows opened without an exam say so
    for (const int id : commands) {
        bool seen = false;
        // The command runs its window modally: look at it from inside the modal loop, then close it.
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window)
                return;
            seen = true;
            ExpectInsideTheWorkArea(Desktop(), *window);
            window->close();
        });
        frame->action(id)->trigger();
        EXPECT_TRUE(seen) << "command " << id << " opened no window";
    }
    messages.answerNext(qmk::MsgResult::Ok);
    frame->close();
}
