// The report window's views: which lines of a grade's result.csv each filter lists.
#include "ResultView.h"

#include "CNumbers.h"

#include <algorithm>
#include <optional>

namespace qmk {
namespace {

using Field = ResultFileLine::Field;

bool Has(const ResultFileLine& line, Field field)
{
    return static_cast<int>(line.fields.size()) > field;
}

// A filter of every class takes every line, as the opening lists them.
bool InClass(const ResultFileLine& line, const ClassFilter& classFilter)
{
    return classFilter.takesEveryClass() || (Has(line, Field::kClass) && classFilter.takes(line.className()));
}

// Totals count by their whole part, as the C library reads an integer: 59.5 is 59.
bool InScoreRange(const ResultFileLine& line, const ReportFilters& filters)
{
    if (!Has(line, Field::kTotal))
        return false;
    const int total = LeadingInteger(line.total());
    const auto [low, high] = std::minmax(filters.scoreFrom, filters.scoreTo);
    return total >= low && total <= high && InClass(line, filters.classFilter);
}

// The filter text an exam-number or name view looks for, and what it asks when that is empty.
struct TextFilter {
    const std::string* text;
    const char* prompt;
};

std::optional<TextFilter> TextFilterOf(ResultView view, const ReportFilters& filters)
{
    if (view == ResultView::ExamNumber)
        return TextFilter{&filters.codeFilter, "请输入考号"};
    if (view == ResultView::Name)
        return TextFilter{&filters.nameFilter, "请输入学生姓名"};
    return std::nullopt;
}

} // namespace

void ResetFiltersFor(ResultView view, ReportFilters& filters)
{
    switch (view) {
    case ResultView::Class:
        filters.codeFilter.clear();
        filters.nameFilter.clear();
        break;
    case ResultView::ExamNumber:
        filters.classFilter = ClassFilter();
        filters.nameFilter.clear();
        break;
    case ResultView::Name:
        filters.classFilter = ClassFilter();
        filters.codeFilter.clear();
        break;
    case ResultView::ScoreRange:
        filters.codeFilter.clear();
        break;
    }
}

bool PassesView(ResultView view, const ReportFilters& filters, const ResultFileLine& line)
{
    switch (view) {
    case ResultView::Class: return InClass(line, filters.classFilter);
    case ResultView::ExamNumber: return Has(line, Field::kExamNumber) && line.examNumber() == filters.codeFilter;
    case ResultView::Name: return Has(line, Field::kName) && line.name() == filters.nameFilter;
    case ResultView::ScoreRange: return InScoreRange(line, filters);
    }
    return false;
}

ViewSelection SelectLines(ResultView view, const ReportFilters& filters, const std::vector<ResultFileLine>& lines)
{
    ViewSelection selection;
    if (const auto text = TextFilterOf(view, filters); text && text->text->empty()) {
        if (!lines.empty())
            selection.prompt = text->prompt;
        return selection;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (PassesView(view, filters, lines[i]))
            selection.lines.push_back(i);
    return selection;
}

} // namespace qmk
