// Start of the user interface: the main window and the program-wide key hook.
#include "AppInstance.h"

#include "AboutDlg.h"
#include "EnterKeyFilter.h"
#include "MainFrame.h"
#include "MenuTable.h"

#include <QApplication>

namespace qmk {

std::unique_ptr<CMainFrame> InitInstance(CommandTable commands)
{
    // ActiveX hosting, 3-D controls, the registry key, the recent-file list and COM have no
    // counterpart here: the desktop provides what they did.
    commands[menu::About] = [](QWidget* mainWindow) {
        CAboutDlg dialog(mainWindow);
        dialog.exec();
    };
    qApp->installEventFilter(new EnterKeyFilter(qApp));
    auto frame = std::make_unique<CMainFrame>(std::move(commands));
    frame->show();
    return frame;
}

} // namespace qmk
