// How much of a grade's results the program writes, and the wording of a file refused for holding more.
#include "ResultFileLimits.h"

#include "QuestionColumns.h"

#include <algorithm>

namespace qmk {
namespace {

std::string SizeText(std::size_t bytes)
{
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + "MB" : std::to_string(bytes >> 10) + "KB";
}

std::string LineTooLong(int line)
{
    return "第" + std::to_string(line) + "行超过" + SizeText(kMaxResultLineBytes);
}

std::string TooManyQuestions()
{
    return "题目数量超过标准答案最多的" + std::to_string(kMaxResultQuestions) + "题";
}

std::string TooManyRows()
{
    return "阅卷记录超过" + std::to_string(kMaxResultRows) + "条，多于一个年级的学生人数";
}

// A record keeps every field a row of the widest title has, and the empty one after its last comma; a
// row of more is refused.
constexpr auto kKeptResultFields = static_cast<std::size_t>(kMaxResultColumns) + 1;

// The columns of a record: its fields but the empty one after a last comma.
std::size_t Columns(const TextRecord& record)
{
    const bool lastEmpty = record.count == record.fields.size() && record.count > 1 && record.fields.back().empty();
    return record.count - (lastEmpty ? 1 : 0);
}

// A record's fields: the exam number, the name and class after it, the total and answers from
// kScoreField to `scoreEnd`, and a teacher's columns after them.
constexpr std::size_t kScoreField = 3;

// The record measured as ResultRecordReader says: as the program would write it again, its own cells
// counted at their longest.
std::size_t WrittenBytes(const TextRecord& record, std::size_t scoreEnd)
{
    std::size_t student = 0;
    std::size_t score = 0;
    std::size_t teachers = 0;
    for (std::size_t field = 0; field < record.fields.size(); ++field) {
        const std::size_t bytes = RecordFieldBytes(record.fields[field], ',');
        if (field == 0)
            student += std::max(bytes, kMaxExamNumberBytes);
        else
            (field < kScoreField ? student : field < scoreEnd ? score : teachers) += bytes;
    }
    const std::size_t commas = std::max(record.count, kKeptResultFields) - 1;
    return std::max(student, kLongestWrittenStudentBytes) + std::max(score, kLongestWrittenScoreBytes) + teachers
        + commas;
}

} // namespace

std::string ResultFileTooLarge()
{
    return "文件超过" + SizeText(kMaxResultFileBytes);
}

std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason)
{
    return path.string() + "：" + std::string(reason) + "，请检查";
}

ResultLineReader::ResultLineReader(std::string_view bytes) : m_lines(bytes)
{
    if (bytes.size() > kMaxResultFileBytes)
        refuse(ResultFileTooLarge());
}

void ResultLineReader::refuse(std::string reason)
{
    m_refusal = std::move(reason);
}

std::optional<std::string_view> ResultLineReader::take()
{
    return m_refusal.empty() ? m_lines.next() : std::nullopt;
}

std::optional<std::string_view> ResultLineReader::next()
{
    return checkedLength(take());
}

std::optional<std::string_view> ResultLineReader::checkedLength(std::optional<std::string_view> line)
{
    if (line && tooLong(*line, lineNumber()))
        return std::nullopt;
    return line;
}

bool ResultLineReader::tooLong(std::string_view line, int number)
{
    if (line.size() <= kMaxResultLineBytes)
        return false;
    refuse(LineTooLong(number));
    return true;
}

std::optional<std::string_view> ResultLineReader::nextTitle(int headFields)
{
    const std::optional<std::string_view> line = take();
    if (!line)
        return line;
    const StoredTitleCount count = CountStoredTitle(*line, headFields);
    if (count.questions > kMaxResultQuestions) {
        refuse(TooManyQuestions());
        return std::nullopt;
    }
    if (count.columns > kMaxResultColumns) {
        refuse("标题超过" + std::to_string(kMaxResultColumns) + "列");
        return std::nullopt;
    }
    if (!checkedLength(line) || !rowsWithinLimits())
        return std::nullopt;
    return line;
}

bool ResultLineReader::rowsWithinLimits()
{
    TextLineReader ahead = m_lines;
    for (int rows = 1; const std::optional<std::string_view> row = ahead.next(); ++rows) {
        if (tooLong(*row, ahead.lineNumber()))
            return false;
        if (rows > kMaxResultRows) {
            refuse(TooManyRows());
            return false;
        }
    }
    return true;
}

ResultRecordReader::ResultRecordReader(std::string_view text, char separator)
    : m_records(text, separator, kKeptResultFields)
{
    if (text.size() > kMaxResultFileBytes)
        refuse(ResultFileTooLarge());
}

bool ResultRecordReader::fits(const TextRecord& record)
{
    if (WrittenBytes(record, kScoreField + 1 + static_cast<std::size_t>(m_questions)) <= kMaxResultLineBytes)
        return true;
    refuse(LineTooLong(record.line));
    return false;
}

const TextRecord* ResultRecordReader::next()
{
    if (!m_refusal.empty())
        return nullptr;
    const TextRecord* record = m_records.next();
    return record && fits(*record) ? record : nullptr;
}

const TextRecord* ResultRecordReader::nextTitle(int headFields, std::string (*toUtf8)(std::string_view))
{
    const TextRecord* title = m_refusal.empty() ? m_records.next() : nullptr;
    if (!title)
        return nullptr;
    std::vector<std::string> titles;
    for (const std::string& field : title->fields)
        titles.push_back(toUtf8(field));
    // The questions are counted before the columns, so that a title naming too many is refused for that.
    m_questions = QuestionColumnCount(titles, headFields);
    if (m_questions > kMaxResultQuestions) {
        refuse(TooManyQuestions());
        return nullptr;
    }
    if (Columns(*title) > static_cast<std::size_t>(kMaxResultColumns)) {
        refuse("标题超过" + std::to_string(kMaxResultColumns) + "列");
        return nullptr;
    }
    return fits(*title) && rowsWithinLimits() ? title : nullptr;
}

bool ResultRecordReader::rowsWithinLimits()
{
    TextRecordReader ahead = m_records;
    for (int rows = 1;; ++rows) {
        const TextRecord* row = ahead.next();
        if (!row)
            return true;
        if (!fits(*row))
            return false;
        if (Columns(*row) > static_cast<std::size_t>(kMaxResultColumns)) {
            refuse("第" + std::to_string(row->line) + "行超过" + std::to_string(kMaxResultColumns) + "列");
            return false;
        }
        if (rows > kMaxResultRows) {
            refuse(TooManyRows());
            return false;
        }
    }
}

} // namespace qmk
