// The grade's result_zgt.csv as an earlier session saved it: the essay scores the next sessions go on from.
#include "SavedEssayResults.h"

#include "CNumbers.h"
#include "Gbk.h"
#include "ResultFileLimits.h"
#include "TextFile.h"
#include "TextRecords.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <span>

namespace qmk {

namespace {

constexpr std::array<std::string_view, 5> kFixedTitles = {"考号", "姓名", "班级", "客观题得分", "主观题得分"};
// A grade's own students, as many fetched from a server and as many again kept from earlier lists.
constexpr std::size_t kMaxLines = 4 * static_cast<std::size_t>(kMaxResultRows);
// The fixed fields, the questions of the largest setup and room for the columns a teacher adds.
constexpr auto kMaxColumns = static_cast<std::size_t>(kMaxResultColumns);

// The records that hold more than blanks, as long as there are no more and none wider than the file may
// hold. The reader's records are copied out: the title is needed beside the rows.
std::optional<std::vector<TextRecord>> NonBlankRecords(std::string_view text)
{
    std::vector<TextRecord> records;
    TextRecordReader reader(text, ',', kMaxColumns);
    while (const TextRecord* record = reader.next()) {
        if (record->blank)
            continue;
        if (records.size() > kMaxLines || record->count > kMaxColumns)
            return std::nullopt;
        records.push_back(*record);
    }
    return records;
}

// A title the question setup writes: the question's number, or the number, "|" and the alias.
bool IsQuestionTitle(std::string_view title)
{
    return title.find('|') != std::string_view::npos
        || (!title.empty() && AllDigits(title));
}

const std::string& FieldOr(const TextRecord& record, std::size_t column)
{
    static const std::string none;
    return column < record.fields.size() ? record.fields[column] : none;
}

bool AnyRowHolds(std::span<const TextRecord> rows, std::size_t column)
{
    return std::ranges::any_of(rows, [column](const TextRecord& row) { return !FieldOr(row, column).empty(); });
}

std::vector<std::string> FieldsAt(const TextRecord& record, const std::vector<std::size_t>& columns)
{
    std::vector<std::string> fields;
    fields.reserve(columns.size());
    for (const std::size_t column : columns)
        fields.push_back(FieldOr(record, column));
    return fields;
}

// The columns of a file's title, told apart by their titles.
struct Columns {
    std::array<std::size_t, kFixedTitles.size()> fixed{};
    std::vector<std::size_t> questions;  // as SavedEssayResults::questionTitles orders them
    std::vector<std::size_t> teacher;
};

// The title's columns, or none without each fixed title once. Rows may be wider than the title: their
// further columns count as untitled. A column without title or content is none, as the empty field after
// every line's last comma.
std::optional<Columns> ColumnsOf(const TextRecord& title, std::span<const TextRecord> rows,
                                 const std::vector<std::string>& questionsSetUp)
{
    std::size_t width = title.count;
    for (const TextRecord& row : rows)
        width = std::max(width, row.count);
    Columns columns;
    std::vector<bool> taken(width, false);
    for (std::size_t f = 0; f < kFixedTitles.size(); ++f) {
        const auto found = std::ranges::find(title.fields, kFixedTitles[f]);
        if (found == title.fields.end() || std::ranges::count(title.fields, kFixedTitles[f]) != 1)
            return std::nullopt;
        columns.fixed[f] = static_cast<std::size_t>(found - title.fields.begin());
        taken[columns.fixed[f]] = true;
    }
    std::map<std::string_view, std::deque<std::size_t>> setUpByTitle;  // a template may repeat a title
    for (std::size_t q = 0; q < questionsSetUp.size(); ++q)
        setUpByTitle[questionsSetUp[q]].push_back(q);
    std::vector<std::optional<std::size_t>> columnOfSetUp(questionsSetUp.size());
    std::vector<std::size_t> questionColumns;
    for (std::size_t column = 0; column < width; ++column) {
        if (taken[column])
            continue;
        const std::string& name = FieldOr(title, column);
        std::deque<std::size_t>& setUp = setUpByTitle[name];
        if (!setUp.empty()) {
            columnOfSetUp[setUp.front()] = column;
            setUp.pop_front();
            questionColumns.push_back(column);
        } else if (IsQuestionTitle(name)) {
            questionColumns.push_back(column);
        } else if (!name.empty() || AnyRowHolds(rows, column)) {
            columns.teacher.push_back(column);
        }
    }
    const bool setUpQuestions = questionColumns.size() == questionsSetUp.size()
        && std::ranges::all_of(columnOfSetUp, [](const auto& column) { return column.has_value(); });
    if (setUpQuestions) {
        for (const std::optional<std::size_t>& column : columnOfSetUp)
            columns.questions.push_back(*column);
    } else {
        columns.questions = std::move(questionColumns);
    }
    return columns;
}

} // namespace

bool SavedEssayResults::holdsWork(std::size_t student) const
{
    return students[student].hasScores()
        || std::ranges::any_of(teacherFields[student], [](const std::string& field) { return !field.empty(); });
}

bool SavedEssayResults::holdsWork() const
{
    for (std::size_t student = 0; student < students.size(); ++student)
        if (holdsWork(student))
            return true;
    return false;
}

SavedEssayRead ParseSavedEssayResults(std::string_view bytes, const std::vector<std::string>& questionsSetUp)
{
    std::optional<std::vector<TextRecord>> records = NonBlankRecords(OutsideTextToUtf8(bytes));
    if (!records)
        return {std::nullopt, true};
    SavedEssayResults saved;
    if (records->empty())
        return {saved, false};
    const TextRecord& title = records->front();
    std::span<const TextRecord> rows(records->begin() + 1, records->end());
    if (!rows.empty() && (rows.back().count < title.count || rows.back().quoteLeftOpen)) {
        saved.lastLineCutShort = true;
        rows = rows.first(rows.size() - 1);
    }
    const std::optional<Columns> columns = ColumnsOf(title, rows, questionsSetUp);
    if (!columns)
        return {std::nullopt, true};
    saved.questionTitles = FieldsAt(title, columns->questions);
    saved.teacherTitles = FieldsAt(title, columns->teacher);
    for (const TextRecord& row : rows) {
        const std::vector<std::string> fixed = FieldsAt(row, {columns->fixed.begin(), columns->fixed.end()});
        saved.students.push_back({fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], FieldsAt(row, columns->questions)});
        saved.teacherFields.push_back(FieldsAt(row, columns->teacher));
    }
    return {std::move(saved), false};
}

SavedEssayRead ReadSavedEssayResults(const std::filesystem::path& path, const std::vector<std::string>& questionsSetUp)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxResultFileBytes + 1);
    if (!bytes)
        return {};
    if (bytes->size() > kMaxResultFileBytes)
        return {std::nullopt, true};
    return ParseSavedEssayResults(*bytes, questionsSetUp);
}

} // namespace qmk
