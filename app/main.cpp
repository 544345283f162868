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

    CQMKApp app;
    auto mainFrame = qmk::InitInstance(qmk::ProgramCommands());
    const int exitCode = QApplication::exec();
    // A decode a closed window left running ends before the image library is torn down.
    constexpr auto kLastDecode = std::chrono::seconds(30);
    qmk::WaitForDetached(kLastDecode);
    return exitCode;
}
