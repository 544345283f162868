// The report window's views: which lines of a grade's result.csv each filter lists.
#pragma once

#include "ClassFilter.h"
#include "ResultFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qmk {

// The filter members of the report window, as its edits and grade box give them.
struct ReportFilters {
    ClassFilter classFilter;
    std::string codeFilter;   // exam number
    std::string nameFilter;
    std::string gradeChoice;  // the text of the grade box
    int scoreFrom = 0;        // the two bounds of the score range, in either order
    int scoreTo = 0;
};

enum class ResultView { Class, ExamNumber, Name, ScoreRange };

// Before a view runs it clears the members it does not combine with: the class view the exam number
// and name, the exam-number and name views the other two, the score range the exam number only.
void ResetFiltersFor(ResultView view, ReportFilters& filters);

// Whether the line passes the view: the class filter takes its class (ClassFilter); its exam number or
// name equals the filter exactly; its total, read as an integer, lies
// between the bounds (in the filter's class, when one is set). A line too short for the test fails.
bool PassesView(ResultView view, const ReportFilters& filters, const ResultFileLine& line);

struct ViewSelection {
    std::vector<std::size_t> lines;  // indexes of the passing lines, in file order
    std::string prompt;              // what to ask for when the view has nothing to look for
};

// The exam-number and name views with an empty filter select nothing and ask for one ("请输入考号",
// "请输入学生姓名"), but only when the file has a data line.
ViewSelection SelectLines(ResultView view, const ReportFilters& filters, const std::vector<ResultFileLine>& lines);

} // namespace qmk
