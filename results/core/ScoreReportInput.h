// What the score listings are built from: the listed students, the list's question columns and the key.
#pragma once

#include <string>
#include <vector>

class CQMKApp;
class ResultTable;
struct CalendarDate;

namespace qmk {

// One listed student: the exam number, name, class and total cells, and the answer cells from question 1.
struct ReportRow {
    std::string examNumber;
    std::string name;
    std::string className;
    std::string total;
    std::vector<std::string> answers;

    // The cell of question q (from 1); empty for a row shorter than the list.
    const std::string& answerCell(int question) const;
};

// One question of the answer key: its number on the sheet and its answer letters.
struct KeyAnswer {
    int itemNo = 0;
    std::string answer;
};

// Key slots 1..m_nQuestionCount.
std::vector<KeyAnswer> KeyAnswersOf(const CQMKApp& key);

// Which window a score report comes from: each has its own texts and title alignment.
enum class ScoreReportSource { GradingWindow, ReportWindow };

// The rows in list order, as the window shows them at the moment of the export. Question q (from 1)
// belongs to key slot q and to the list's q-th question column, if the list has one.
struct ScoreReportInput {
    std::string title;                        // "<date>_<grade>_<subject>"
    std::vector<std::string> questionTitles;  // of the list's question columns, question 1 first
    std::vector<ReportRow> rows;
    std::vector<KeyAnswer> key;

    bool hasColumn(int question) const;
    // The column's title, or "第%d题" with the question's number when the list has no such column.
    std::string questionTitle(int question) const;
};

// A grading window's rows: columns 1 to 4 and the answer cells from column 5; titled with the date
// and the key's grade and subject.
ScoreReportInput ScoreReportInputOf(const ResultTable& table, const CQMKApp& key, const CalendarDate& date);

// Rows laid out as result.csv's fields (exam number, name, class, total, then the answer cells) under
// the columns of its title line. Its question columns are those QuestionColumnCount finds: a teacher's
// columns after them and the empty last title that the line's final comma leaves are no questions.
ScoreReportInput ScoreReportInputOf(std::string title, const std::vector<std::string>& columnTitles,
                                    const std::vector<std::vector<std::string>>& rows, std::vector<KeyAnswer> key);

} // namespace qmk
