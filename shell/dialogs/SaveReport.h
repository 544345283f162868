// Saving a report: its file chosen, the report written, the teacher told where it went.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace qmk {

// A report's file type: the chooser's filter and the extension the saved name must end in.
struct ReportFormat {
    QString filter;
    QString extension;
};

inline const ReportFormat kWorkbookReport{QStringLiteral("Excel文件(*.xlsx)"), QStringLiteral(".xlsx")};
inline const ReportFormat kCsvReport{QStringLiteral("CSV文件(*.csv)"), QStringLiteral(".csv")};

// Writes the report to the path it is given; the text of the failure, or nothing once written.
using ReportWriter = std::function<std::optional<std::string>(const std::filesystem::path&)>;

// Asks for the file (the extension completed, a replacement confirmed; ChooseSaveTarget), writes the
// report there and shows `savedText` followed by the path, or the failure with a stop icon. A cancelled
// chooser writes and shows nothing.
void SaveReportAs(QWidget* parent, const ReportFormat& format, const QString& initialName, const QString& savedText,
                  const ReportWriter& write);

} // namespace qmk
