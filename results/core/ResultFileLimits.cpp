// How much of a grade's results the program keeps, and the wording of a file refused for holding more.
#include "ResultFileLimits.h"

#include "CardCatalog.h"

#include <algorithm>

namespace qmk {
namespace {

std::string SizeText(std::size_t bytes)
{
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + "MB" : std::to_string(bytes >> 10) + "KB";
}

// The most questions a sheet type of the catalogue has: no sheet gives a row more answer cells.
int MostSheetQuestions()
{
    static const int most = [] {
        int questions = 0;
        for (const CardType& type : CardTypeTable()) {
            if (const auto card = CreateCard(type.className))
                questions = std::max(questions, card->getmaxanswernum());
        }
        return questions;
    }();
    return most;
}

// The question titles of a title line (GBK, as read) after its `headFields` fixed titles, an empty last
// one not counted.
int TitleQuestionCount(std::string_view titleLine, int headFields)
{
    // A comma is never the second byte of a GBK character.
    const auto fields = static_cast<int>(std::count(titleLine.begin(), titleLine.end(), ',')) + 1;
    const int emptyLast = titleLine.ends_with(',') ? 1 : 0;
    return std::max(0, fields - headFields - emptyLast);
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
    if (line && TitleQuestionCount(*line, headFields) > MostSheetQuestions()) {
        refuse("题目数量超过答题卡最大题目数量" + std::to_string(MostSheetQuestions()));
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
