// Reading the report window's filter controls into its members, and showing a member in the grade box.
#pragma once

#include "ResultView.h"
#include "StudentEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The filter controls, in the order they are read.
enum class FilterField { Class, ExamNumber, Name, Grade, ScoreFrom, ScoreTo };

// The texts the controls hold.
struct ReportFilterTexts {
    std::string classFilter;
    std::string codeFilter;
    std::string nameFilter;
    std::string gradeChoice;
    std::string scoreFrom;
    std::string scoreTo;
};

struct FilterFailure {
    FilterField field;
    std::string text;  // the framework's wording
};

// The class filter is a class as ClassFilter reads it, of at most the 32 bytes a roster's class holds; the
// bounds are integers 0..999; the exam number holds at most 12 bytes, the name 8 and the grade 16. Reading
// stops at the first field that fails: a text that is no integer leaves its member unchanged, a number
// out of range or a text too long has already been stored, and the members after it keep their values.
std::optional<FilterFailure> ReadReportFilters(const ReportFilterTexts& texts, ReportFilters& filters);

// The typing limits of the class, exam-number and name edits. A name is found by the whole of it, so the name
// edit takes as long a name as a roster holds.
inline constexpr int kClassFilterBytes = static_cast<int>(kMaxClassBytes);
inline constexpr int kCodeFilterBytes = 12;
inline constexpr int kNameFilterBytes = static_cast<int>(kMaxNameBytes);

// The grade box item that shows `choice`: the first whose text begins with it, ignoring the case of
// Latin letters. Nothing for an empty choice or one that begins no item: the selection stays.
std::optional<int> GradeItemFor(const std::vector<std::string>& items, std::string_view choice);

} // namespace qmk
