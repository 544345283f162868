// Which of the columns a title line names for the exam number holds it: the one whose numbers the sheets give.
#pragma once

#include "RosterColumns.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qmk {

class ExamNumberColumnChoice {
public:
    // `digits`: the exam number's digits as 考号定义 sets them.
    ExamNumberColumnChoice(const RosterColumns& columns, int digits);

    // Counts the student line's numbers that a sheet could give: digits, and no more of them than the
    // sheets read (fewer are zero-filled).
    void count(std::span<const std::string> fields);

    // Takes, where the title line names several columns, the one whose numbers fit the most students, the
    // earliest title in the list on a tie ("学号" rather than "学籍号" of 12 digits), and returns what the
    // import tells about it; nothing where there was no choice.
    std::optional<std::string> choose(RosterColumns& columns) const;

private:
    std::vector<ExamNumberColumn> m_candidates;
    std::vector<int> m_fits; // per candidate
    int m_digits;
};

} // namespace qmk
