// Lines of result.csv; column 0 (序号) is not kept and the score column is titled 总分.
#include "ResultFile.h"

#include "AnswerKeySlots.h"
#include "CNumbers.h"
#include "Gbk.h"
#include "ResultTable.h"
#include "TextFile.h"

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder)
{
    return gradeFolder / "result.csv";
}

std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key)
{
    const int slots = KeySlotCount(key);
    std::string title = "考号,姓名,班级,总分,";
    for (int slot = 1; slot <= slots; ++slot)
        title += table.slotTitle(slot, key.m_nItemNo[slot]) + ",";
    std::vector<std::string> lines{title};
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string line;
        for (int column = ResultTable::kExamNumber; column < ResultTable::kFirstQuestion + slots; ++column)
            line += table.cell(row, column) + ",";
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

std::vector<std::string> ResultFileLine::storedFields() const
{
    // A comma is never the second byte of a GBK character, so the bytes split where the text does.
    return SplitFields(bytes, ',');
}

int ResultFileLine::classNumber() const
{
    return LeadingInteger(className());
}

double ResultFileLine::totalValue() const
{
    return LeadingReal(total());
}

ResultFileContent ParseResultFile(std::string_view bytes)
{
    ResultFileContent content;
    bool first = true;
    for (std::string& line : SplitLines(bytes)) {
        ResultFileLine parsed{std::move(line), {}};
        parsed.fields = SplitFields(FromGbk(parsed.bytes), ',');
        if (first)
            content.title = std::move(parsed);
        else
            content.rows.push_back(std::move(parsed));
        first = false;
    }
    return content;
}

std::optional<ResultFileContent> ReadResultFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ParseResultFile(*bytes);
}

} // namespace qmk
