// How much of a grade's results the program writes, and the wording of a file refused for holding more.
#include "ResultFileLimits.h"

#include "QuestionColumns.h"

namespace qmk {
namespace {

std::string SizeText(std::size_t bytes)
{
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + "MB" : std::to_string(bytes >> 10) + "KB";
}

} // namespace

std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason)
{
    return path.string() + "：" + std::string(reason) + "，请检查";
}

ResultLineReader::ResultLineReader(std::string_view bytes) : m_lines(bytes)
{
    if (bytes.size() > kMaxResultFileBytes)
        refuse("文件超过" + SizeText(kMaxResultFileBytes));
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
    refuse("第" + std::to_string(number) + "行超过" + SizeText(kMaxResultLineBytes));
    return true;
}

std::optional<std::string_view> ResultLineReader::nextTitle(int headFields)
{
    const std::optional<std::string_view> line = take();
    if (!line)
        return line;
    const StoredTitleCount count = CountStoredTitle(*line, headFields);
    if (count.questions > kMaxResultQuestions) {
        refuse("题目数量超过标准答案最多的" + std::to_string(kMaxResultQuestions) + "题");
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
            refuse("阅卷记录超过" + std::to_string(kMaxResultRows) + "条，多于一个年级的学生人数");
            return false;
        }
    }
    return true;
}

} // namespace qmk
