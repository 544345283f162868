// Taking a snapshot of listed rows and the key for the score listings.
#include "ScoreReportInput.h"

#include "AnswerKeySlots.h"
#include "DatedScoreFile.h"
#include "QuestionColumns.h"
#include "ResultFile.h"
#include "ResultTable.h"

namespace qmk {

// Entry q-1 holds key slot q, so question q of a ScoreReportInput reads key[q - 1]; slots are read
// from 1 up to KeySlotCount, inclusive.
std::vector<KeyAnswer> KeyAnswersOf(const CQMKApp& key)
{
    std::vector<KeyAnswer> answers;
    for (int slot = 1; slot <= KeySlotCount(key); ++slot)
        answers.push_back({key.m_nItemNo[slot], key.m_strAnswer[slot]});
    return answers;
}

bool ScoreReportInput::hasColumn(int question) const
{
    // Question 1 is questionTitles[0]; 0, negatives and numbers past the list's question columns
    // have no column.
    return question >= 1 && question <= static_cast<int>(questionTitles.size());
}

std::string ScoreReportInput::questionTitle(int question) const
{
    if (hasColumn(question))
        return questionTitles[question - 1];
    // Without a column, the title comes from the key's number on the sheet, e.g. question 3 with
    // key[2].itemNo 15 is titled for 15; a question past the key is titled by its own number.
    const bool inKey = question >= 1 && question <= static_cast<int>(key.size());
    return ResultTable::QuestionTitle(inKey ? key[question - 1].itemNo : question);
}

const std::string& ReportRow::answerCell(int question) const
{
    // A static empty string lets a short row still return a reference that outlives the call.
    static const std::string kNone;
    return question >= 1 && question <= static_cast<int>(answers.size()) ? answers[question - 1] : kNone;
}

ScoreReportInput ScoreReportInputOf(const ResultTable& table, const CQMKApp& key, const CalendarDate& date)
{
    // Fields in declaration order: title, questionTitles, rows, key; the title is the dated score
    // file's base name for this key and date.
    ScoreReportInput input{DatedScoreBaseName(key, date), {}, {}, KeyAnswersOf(key)};
    // Here every column from kFirstQuestion to the last counts as a question column, with no
    // trimming by QuestionColumnCount.
    for (int column = ResultTable::kFirstQuestion; column < table.columnCount(); ++column)
        input.questionTitles.push_back(table.title(column));
    for (int r = 0; r < table.rowCount(); ++r) {
        ReportRow row{table.cell(r, ResultTable::kExamNumber), table.cell(r, ResultTable::kName),
                      table.cell(r, ResultTable::kClass), table.cell(r, ResultTable::kScore), {}};
        for (int column = ResultTable::kFirstQuestion; column < table.columnCount(); ++column)
            row.answers.push_back(table.cell(r, column));
        input.rows.push_back(std::move(row));
    }
    return input;
}

ScoreReportInput ScoreReportInputOf(std::string title, const std::vector<std::string>& columnTitles,
                                    const std::vector<std::vector<std::string>>& rows, std::vector<KeyAnswer> key)
{
    constexpr int kFirst = ResultFileLine::kFirstQuestion;
    // Only the question columns QuestionColumnCount counts from kFirst are read, so a teacher's
    // added columns and the trailing empty title stay out of both titles and answers.
    const int end = kFirst + QuestionColumnCount(columnTitles, kFirst);
    ScoreReportInput input{std::move(title), {}, {}, std::move(key)};
    for (int column = kFirst; column < end; ++column)
        input.questionTitles.push_back(columnTitles[column]);
    for (const std::vector<std::string>& fields : rows) {
        // A line with fewer fields reads "" for the missing ones, e.g. a line of three fields has
        // an empty total and empty answer cells.
        const auto field = [&](int column) { return column < static_cast<int>(fields.size()) ? fields[column] : ""; };
        ReportRow row{field(ResultFileLine::kExamNumber), field(ResultFileLine::kName), field(ResultFileLine::kClass),
                      field(ResultFileLine::kTotal), {}};
        for (int column = kFirst; column < end; ++column)
            row.answers.push_back(field(column));
        input.rows.push_back(std::move(row));
    }
    return input;
}

} // namespace qmk
