// Where a report goes: the first spreadsheet program found, else the second, else CSV text.
#pragma once

#include <optional>

namespace qmk {

enum class ExportTarget { Excel, Wps, Csv };

// Probes the spreadsheet programs in order at every call, so an installed or removed program counts at
// the next press. Says nothing itself.
ExportTarget ChooseExportTarget();

inline constexpr int kWmUser = 0x0400;

// The private messages through which a report button reaches its window's writers, one per target;
// the numbers are per window. The writers run as direct calls keyed by these numbers.
struct ExportMessages {
    int excel;
    int wps;
    int csv;

    int messageFor(ExportTarget target) const;
    // The target whose writer serves the message; nothing for a message of another report.
    std::optional<ExportTarget> targetOf(int message) const;
};

// Score report of the image-folder grading window (button 1277).
inline constexpr ExportMessages kFolderScoreReportMessages{kWmUser + 5, kWmUser + 6, kWmUser + 7};
// Score report of the camera grading window (button 1106).
inline constexpr ExportMessages kCameraScoreReportMessages{kWmUser + 29, kWmUser + 30, kWmUser + 23};
// The report window's buttons 1070 (score), 1099 (correct rate), 1100 (blank rate), 1101 (absence).
inline constexpr ExportMessages kReportWindowScoreMessages{kWmUser + 22, kWmUser + 23, kWmUser + 15};
inline constexpr ExportMessages kReportWindowCorrectRateMessages{kWmUser + 16, kWmUser + 17, kWmUser + 12};
inline constexpr ExportMessages kReportWindowBlankRateMessages{kWmUser + 18, kWmUser + 19, kWmUser + 13};
inline constexpr ExportMessages kReportWindowAbsenceMessages{kWmUser + 20, kWmUser + 21, kWmUser + 14};

} // namespace qmk
