// Lines of result.csv; column 0 (序号) is not kept and the score column is titled 总分.
#include "ResultFile.h"

#include "AnswerKeySlots.h"
#include "CNumbers.h"
#include "FileFailure.h"
#include "Gbk.h"
#include "QuestionColumns.h"
#include "ResultFileLimits.h"
#include "ResultTable.h"
#include "TextFile.h"

#include <algorithm>

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder)
{
    return gradeFolder / "result.csv";
}

std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key)
{
    const int slots = KeySlotCount(key);
    const std::vector<std::string>& addedTitles = table.addedTitles();
    std::string title = "考号,姓名,班级,总分,";
    for (int slot = 1; slot <= slots; ++slot)
        title += table.slotTitle(slot, key.m_nItemNo[slot]) + ",";
    for (const std::string& added : addedTitles)
        title += added + ",";
    std::vector<std::string> lines{title};
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string line;
        for (int column = ResultTable::kExamNumber; column < ResultTable::kFirstQuestion + slots; ++column)
            line += table.cell(row, column) + ",";
        const std::vector<std::string>& added = table.addedCells(row);
        for (std::size_t column = 0; column < addedTitles.size(); ++column)
            line += (column < added.size() ? added[column] : std::string()) + ",";
        lines.push_back(line);
    }
    return lines;
}

namespace qmk {

const std::string& ResultFileLine::field(int index) const
{
    static const std::string empty;
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)] : empty;
}

std::vector<std::string> ResultFileLine::storedFields(std::size_t maxFields) const
{
    // A comma is never the second byte of a GBK character, so the bytes split where the text does.
    return SplitFields(bytes, ',', maxFields);
}

int ResultFileLine::classNumber() const
{
    return LeadingInteger(className());
}

double ResultFileLine::totalValue() const
{
    return LeadingReal(total());
}

int ResultFileContent::questionColumnCount() const
{
    return QuestionColumnCount(title.fields, ResultFileLine::kFirstQuestion);
}

std::string ResultFileRead::failureText(const std::filesystem::path& shown) const
{
    return refusal.empty() ? MissingFileText(shown) : RefusedFileText(shown, refusal);
}

ResultFileRead ParseResultFile(std::string_view bytes)
{
    ResultLineReader lines(bytes);
    ResultFileContent content;
    std::size_t rowFields = ResultFileLine::kFirstQuestion;
    if (const std::optional<std::string_view> title = lines.nextTitle(ResultFileLine::kFirstQuestion)) {
        content.title = {std::string(*title), SplitFields(FromGbk(*title), ',')};
        rowFields = std::max(rowFields, content.title.fields.size());
    }
    while (const std::optional<std::string_view> line = lines.next())
        content.rows.push_back({std::string(*line), SplitFields(FromGbk(*line), ',', rowFields)});
    if (!lines.refusal().empty())
        return {std::nullopt, lines.refusal()};
    return {std::move(content), {}};
}

ResultFileRead ReadResultFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxResultFileBytes + 1);
    if (!bytes)
        return {};
    return ParseResultFile(*bytes);
}

} // namespace qmk
