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

// Every control of the window (a widget named by its number) whole inside the window: none cut off
// where the window was made smaller than its layout.
void ExpectEveryControlInside(const QWidget& window)
{
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        bool numbered = false;
        control->objectName().toInt(&numbered);
        const QRect placed(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!numbered || !control->isVisibleTo(&window))
            continue;
        EXPECT_TRUE(window.rect().contains(placed))
            << desktop_checks::Named(window) << ": control " << control->objectName().toStdString() << " at "
            << placed.x() << "," << placed.y() << " " << placed.width() << "×" << placed.height()
            << " cut off by the window's " << window.width() << "×" << window.height();
    }
}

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
            ExpectEveryControlInside(*window);
            window->close();
        });
        frame->action(id)->trigger();
        EXPECT_TRUE(seen) << "command " << id << " opened no window";
    }
    messages.answerNext(qmk::MsgResult::Ok);
    frame->close();
}

// A window placed against the work area's left edge before it is shown, as a picture window beside its
// owner is, stays where it was placed once the window manager has framed it: not moved by the height of
// its title bar on a reading of its place from before the window manager's answer. The test lets the
// program handle that answer only once the window manager has framed and shown the window: the answer
// then comes with the window's exposure, and the fit at the window's first move runs before the widget
// has learnt its place, as it does at some showings on its own.
TEST_F(WorkArea, AWindowPlacedAgainstItsEdgeStaysWhereItWasPlaced)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    QWidget window;
    window.setWindowTitle(QStringLiteral("placed at 0,300"));
    window.resize(300, 150);
    window.move(0, 300); // the frame's place, as the window is not shown yet
    window.show();
    window.raise(); // at once, as a picture window is raised as it opens
    ASSERT_TRUE(Desktop().SyncWithWindowManager(x11->connection())) << "the window manager did not answer";
    ASSERT_TRUE(desktop_checks::FrameOnceManaged(Desktop(), window)) << "the window was never framed";
    desktop_checks::SettleWithWindowManager(Desktop());
    const QRect frame = *Desktop().Frame(XWindowOf(window));
    EXPECT_EQ(frame.topLeft(), QPoint(0, 300)) << "framed at " << frame.x() << "," << frame.y();
}
