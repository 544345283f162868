// Which spreadsheet program can take a report, asked afresh before every export; tests set the answer.
#pragma once

#include <functional>

namespace qmk {

// The programs a report can go to, in the order they are tried.
enum class SpreadsheetProgram { First, Second };

// The built-in workbook writer is the first program and is always there; there is no second one.
bool SpreadsheetProgramAvailable(SpreadsheetProgram program);

// While alive, `SpreadsheetProgramAvailable` asks `probe` instead. For tests.
class ScopedSpreadsheetProbe {
public:
    explicit ScopedSpreadsheetProbe(std::function<bool(SpreadsheetProgram)> probe);
    ~ScopedSpreadsheetProbe();
    ScopedSpreadsheetProbe(const ScopedSpreadsheetProbe&) = delete;
    ScopedSpreadsheetProbe& operator=(const ScopedSpreadsheetProbe&) = delete;

private:
    std::function<bool(SpreadsheetProgram)> m_previous;
};

} // namespace qmk
