// Commands that open files lying beside the program: the printable answer-sheet workbook and the help file.
#include "DocumentCommands.h"

#include "MessageBox.h"
#include "ShellOpen.h"

#include <QDir>
#include <QFileInfo>

namespace qmk {
namespace {

// Opens the file when it exists; false when it does not.
bool OpenIfPresent(const QString& relativePath)
{
    const QFileInfo file(QDir::current().filePath(relativePath));
    if (!file.isFile())
        return false;
    ShellOpen(file.absoluteFilePath());
    return true;
}

} // namespace

void OpenAnswerSheetWorkbook(QWidget* owner)
{
    if (!OpenIfPresent(QStringLiteral("Gridora/答题卡.xls")))
        MessageBox(owner, QStringLiteral("没有找到Gridora\\答题卡.xls文件"));
}

void OpenHelpFile()
{
    OpenIfPresent(QStringLiteral("help.chm"));
}

} // namespace qmk
