// Choosing the file a report or template is saved to: the extension completed, a replacement confirmed.
#include "SaveTarget.h"

#include "FileDialogs.h"
#include "MessageBox.h"

#include <QFileInfo>

namespace qmk {

// Compares the ending without regard to case: with ".xlsx", "report.XLSX" is kept as it is and
// "report" becomes "report.xlsx". With an empty extension, every name is kept as it is.
QString WithExtension(const QString& chosen, const QString& extension)
{
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

QString ChooseSaveTarget(QWidget* parent, const QString& initialPath, const QString& filter, const QString& extension)
{
    const QString chosen = ChooseSaveFile(parent, QStringLiteral("另存为"), initialPath, filter);
    // An empty name means the chooser was cancelled, so nothing is appended and nothing is asked.
    if (chosen.isEmpty())
        return {};
    const QString target = WithExtension(chosen, extension);
    const QFileInfo file(target);
    // Existence is checked on the completed name, so choosing "a" asks about replacing "a.csv"
    // when that file exists.
    if (file.exists()) {
        const QString question = file.fileName() + QStringLiteral(" 已存在。\n要替换它吗？");
        // Only an explicit Yes keeps the target. No is the default button, and any other result
        // counts as declining.
        if (MessageBox(parent, question, QStringLiteral("确认另存为"), MsgButtons::YesNo, MsgIcon::Warning,
                       MsgResult::No) != MsgResult::Yes)
            return {};
    }
    return target;
}

} // namespace qmk
