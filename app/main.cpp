// Entry point of QMK: the application object, then the main window, then the event loop.
#include "AppInstance.h"
#include "Commands.h"
#include "DetachedWork.h"
#include "MainFrame.h"
#include "QMKApp.h"
#include "QtTranslation.h"

#include <QApplication>
#include <chrono>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMK"));
    qmk::InstallQtChineseTranslation(application);
    // Numbers in files are always read and written the "C" way, whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");

    int exitCode = 0;
    {
        CQMKApp app;
        auto mainFrame = qmk::InitInstance(qmk::ProgramCommands());
        exitCode = QApplication::exec();
    }
    // Every window has written its files by now: each runs, and is destroyed, inside the command that
    // opened it. A decode a closed window left running ends before the image library is torn down; one
    // that has not ended in time is left to the end of the process, with no teardown under it.
    constexpr auto kLastDecode = std::chrono::seconds(30);
    return qmk::LeaveAfterDetachedWork(exitCode, kLastDecode);
}
