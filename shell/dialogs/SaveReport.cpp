// Saving a report: its file chosen, the report written, the teacher told where it went.
#include "SaveReport.h"

#include "MessageBox.h"
#include "SaveTarget.h"

namespace qmk {

void SaveReportAs(QWidget* parent, const ReportFormat& format, const QString& initialName, const QString& savedText,
                  const ReportWriter& write)
{
    const QString target = ChooseSaveTarget(parent, initialName, format.filter, format.extension);
    if (target.isEmpty())
        return;
    if (const std::optional<std::string> failure = write(target.toStdString()))
        MessageBox(parent, QString::fromStdString(*failure), kAppCaption, MsgButtons::Ok, MsgIcon::Stop);
    else
        MessageBox(parent, savedText + target);
}

} // namespace qmk
