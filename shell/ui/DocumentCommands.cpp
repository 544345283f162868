// Commands that open files lying beside the program: the printable answer-sheet workbook and the user manual.
#include "DocumentCommands.h"

#include "DeliveredFiles.h"
#include "MessageBox.h"
#include "ShellOpen.h"
#include "WidgetIds.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <string_view>

namespace qmk {
namespace {

// Opens the file of the working directory with its desktop program, or says that it is missing. A file
// that no program opens (no browser for the manual, no spreadsheet program for the workbook) is named
// in a message, so that the teacher knows where to find it.
void OpenDeliveredFile(QWidget* owner, std::string_view relativePath)
{
    const QFileInfo file(QDir::current().filePath(Q(relativePath)));
    if (!file.isFile()) {
        MessageBox(owner, QStringLiteral("没有找到%1文件").arg(Q(relativePath)));
        return;
    }
    ShellOpen(file.absoluteFilePath(), [owner = QPointer<QWidget>(owner), path = file.absoluteFilePath()] {
        MessageBox(owner, QStringLiteral("无法打开%1，请检查是否安装了可以打开该文件的程序。").arg(path));
    });
}

} // namespace

void OpenAnswerSheetWorkbook(QWidget* owner)
{
    OpenDeliveredFile(owner, delivered::kAnswerSheetWorkbook);
}

void OpenHelpFile(QWidget* owner)
{
    OpenDeliveredFile(owner, delivered::kHelpManual);
}

} // namespace qmk
