// Which of the columns a title line names for the exam number holds it: the one whose numbers the sheets give.
#include "ExamNumberColumnChoice.h"

#include "CNumbers.h"
#include "ExamNumber.h"

#include <algorithm>

namespace qmk {

ExamNumberColumnChoice::ExamNumberColumnChoice(const RosterColumns& columns, int digits)
    : m_candidates(columns.examNumberColumns()), m_fits(m_candidates.size(), 0), m_digits(digits)
{
}

void ExamNumberColumnChoice::count(std::span<const std::string> fields)
{
    for (std::size_t candidate = 0; candidate < m_candidates.size(); ++candidate) {
        const std::size_t column = m_candidates[candidate].column;
        const std::string number = column < fields.size() ? WithAsciiDigits(fields[column]) : std::string();
        if (!number.empty() && AllDigits(number) && static_cast<int>(number.size()) <= m_digits)
            ++m_fits[candidate];
    }
}

std::optional<std::string> ExamNumberColumnChoice::choose(RosterColumns& columns) const
{
    if (m_candidates.size() < 2)
        return std::nullopt;
    // max_element gives the first of equal counts: the earliest title.
    const auto best = static_cast<std::size_t>(std::ranges::max_element(m_fits) - m_fits.begin());
    const ExamNumberColumn& chosen = m_candidates[best];
    columns.takeExamNumberFrom(chosen);
    // The columns named as they stand, left to right.
    std::vector<ExamNumberColumn> leftToRight = m_candidates;
    std::ranges::sort(leftToRight, {}, &ExamNumberColumn::column);
    std::string titles;
    for (const ExamNumberColumn& candidate : leftToRight)
        titles += "“" + candidate.title + "”";
    const std::string digits = "考号定义的" + std::to_string(m_digits) + "位";
    return "表中" + titles + std::to_string(m_candidates.size()) + "栏都可作考号，"
           + (m_fits[best] > 0 ? "已取号码与" + digits + "相符的" : "号码都与" + digits + "不符，已取") + "“" + chosen.title
           + "”一栏";
}

} // namespace qmk
