// How much of a grade's results the program keeps, and the wording of a file refused for holding more.
#include "ResultFileLimits.h"

#include "CardCatalog.h"
#include "TextFile.h"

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

ResultLineReader::ResultLineReader(std::string_view bytes) : m_rest(bytes)
{
    if (bytes.size() > kMaxResultFileBytes)
        refuse("文件超过" + SizeText(kMaxResultFileBytes));
}

void ResultLineReader::refuse(std::string reason)
{
    m_rest = {};
    m_refusal = std::move(reason);
}

std::optional<std::string_view> ResultLineReader::next()
{
    if (m_rest.empty())
        return std::nullopt;
    const std::string_view line = TakeLine(m_rest);
    ++m_lineNumber;
    if (line.size() > kMaxResultLineBytes) {
        refuse("第" + std::to_string(m_lineNumber) + "行超过" + SizeText(kMaxResultLineBytes));
        return std::nullopt;
    }
    return line;
}

std::optional<std::string_view> ResultLineReader::nextTitle(int headFields)
{
    std::string_view rest = m_rest;
    if (!rest.empty() && TitleQuestionCount(TakeLine(rest), headFields) > MostSheetQuestions()) {
        refuse("题目数量超过答题卡最大题目数量" + std::to_string(MostSheetQuestions()));
        return std::nullopt;
    }
    return next();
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
