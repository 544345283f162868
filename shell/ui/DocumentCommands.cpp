// Commands that open files lying beside the program: the printable answer-sheet workbook and the user manual.
#include "DocumentCommands.h"

#include "DeliveredFiles.h"
#include "MessageBox.h"
#include "ShellOpen.h"
#include "WidgetIds.h"

#include <QDir>
#include <QFileInfo>

#include <string_view>

namespace qmk {
namespace {

// Opens the file with its desktop program when it exists; false when it does not. A file that no
// program would open is named in a message, so the teacher knows where to find it.
bool OpenIfPresent(QWidget* owner, std::string_view relativePath)
{
    const QFileInfo file(QDir::current().filePath(Q(relativePath)));
    if (!file.isFile())
        return false;
    if (!ShellOpen(file.absoluteFilePath()))
        MessageBox(owner, QStringLiteral("无法打开%1，请检查是否安装了可以打开该文件的程序。")
                              .arg(file.absoluteFilePath()));
    return true;
}

} // namespace

void OpenAnswerSheetWorkbook(QWidget* owner)
{
    if (!OpenIfPresent(owner, delivered::kAnswerSheetWorkbook))
        MessageBox(owner, QStringLiteral("没有找到%1文件").arg(Q(delivered::kAnswerSheetWorkbook)));
}

void OpenHelpFile(QWidget* owner)
{
    OpenIfPresent(owner, delivered::kHelpManual);
}

} // namespace qmk
