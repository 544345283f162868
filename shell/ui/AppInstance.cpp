// Start of the user interface: the main window, the program's icon and the program-wide key hook.
#include "AppInstance.h"

#include "AboutDlg.h"
#include "DeliveredFiles.h"
#include "EnterKeyFilter.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "WindowsInsideFreeArea.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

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
    KeepWindowsInsideFreeArea();
    // Every window, the About box included, shows the program's icon when the installation has it.
    const QPixmap icon(QString::fromUtf8(delivered::kProgramIcon.data(), delivered::kProgramIcon.size()));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    auto frame = std::make_unique<CMainFrame>(std::move(commands));
    frame->show();
    return frame;
}

} // namespace qmk
