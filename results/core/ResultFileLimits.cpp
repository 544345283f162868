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
    if (line && line->size() > kMaxResultLineBytes) {
        refuse("第" + std::to_string(lineNumber()) + "行超过" + SizeText(kMaxResultLineBytes));
        return std::nullopt;
    }
    return line;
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
    return checkedLength(line);
}

std::optional<std::string_view> ResultLineReader::nextRow()
{
    const std::optional<std::string_view> line = next();
    if (line && ++m_rows > kMaxResultRows) {
        refuse("阅卷记录超过" + std::to_string(kMaxResultRows) + "条，多于一个年级的学生人数");
        return std::nullopt;
    }
    return line;
}

} // namespace qmk
