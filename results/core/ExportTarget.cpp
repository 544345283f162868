// Choosing a report's target from the spreadsheet probe, and the messages that name each writer.
#include "ExportTarget.h"

#include "SpreadsheetProbe.h"

namespace qmk {

ExportTarget ChooseExportTarget()
{
    if (SpreadsheetProgramAvailable(SpreadsheetProgram::First))
        return ExportTarget::Excel;
    if (SpreadsheetProgramAvailable(SpreadsheetProgram::Second))
        return ExportTarget::Wps;
    return ExportTarget::Csv;
}

int ExportMessages::messageFor(ExportTarget target) const
{
    switch (target) {
    case ExportTarget::Excel: return excel;
    case ExportTarget::Wps: return wps;
    case ExportTarget::Csv: break;
    }
    return csv;
}

std::optional<ExportTarget> ExportMessages::targetOf(int message) const
{
    for (const ExportTarget target : {ExportTarget::Excel, ExportTarget::Wps, ExportTarget::Csv})
        if (messageFor(target) == message)
            return target;
    return std::nullopt;
}

} // namespace qmk
