// Lines of result.csv; column 0 (序号) is not kept and the score column is titled 总分.
#include "ResultFile.h"

#include "AnswerKeySlots.h"
#include "CNumbers.h"
#include "FileFailure.h"
#include "Gbk.h"
#include "QuestionColumns.h"
#include "ResultFileLimits.h"
#include "RegularFile.h"
#include "ResultTable.h"
#include "TextFile.h"
#include "TextRecords.h"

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
        title += qmk::RecordField(table.slotTitle(slot, key.m_nItemNo[slot]), ',') + ",";
    for (const std::string& added : addedTitles)
        title += qmk::RecordField(added, ',') + ",";
    std::vector<std::string> lines{title};
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string line;
        for (int column = ResultTable::kExamNumber; column < ResultTable::kFirstQuestion + slots; ++column)
            line += qmk::RecordField(table.cell(row, column), ',') + ",";
        const std::vector<std::string>& added = table.addedCells(row);
        for (std::size_t column = 0; column < addedTitles.size(); ++column)
            line += (column < added.size() ? qmk::RecordField(added[column], ',') : std::string()) + ",";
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
    return {stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(std::min(maxFields, stored.size()))};
}

std::string ResultFileLine::storedLine() const
{
    std::string line;
    for (std::size_t field = 0; field < stored.size(); ++field)
        line += (field == 0 ? "" : ",") + RecordField(stored[field], ',');
    return line;
}

int ResultFileLine::classNumber() const
{
    return LeadingInteger(className());
}

double ResultFileLine::totalValue() const
{
    return LeadingReal(total());
}

bool ResultFileContent::empty() const
{
    return rows.empty() && title.stored.size() <= 1 && title.field(0).empty();
}

int ResultFileContent::questionColumnCount() const
{
    return QuestionColumnCount(title.fields, ResultFileLine::kFirstQuestion);
}

std::string ResultFileRead::failureText(const std::filesystem::path& shown) const
{
    return refusal.empty() ? MissingFileText(shown) : RefusedFileText(shown, refusal);
}

namespace {

// A record of the file's text as stored and as UTF-8: GBK's bytes kept as they are, any other encoding's
// text stored in GBK.
ResultFileLine LineOf(const TextRecord& record, bool gbk, std::size_t fields)
{
    ResultFileLine line;
    for (const std::string& field : record.fields) {
        line.stored.push_back(gbk ? field : ToGbk(field));
        if (line.fields.size() < fields)
            line.fields.push_back(gbk ? FromGbk(field) : field);
    }
    return line;
}

std::string UnclosedQuote(const TextRecord& record)
{
    return "第" + std::to_string(record.line) + "行的引号“\"”没有与之配对的引号";
}

std::string GbkToUtf8(std::string_view gbk)
{
    return FromGbk(gbk);
}

std::string Utf8AsItIs(std::string_view utf8)
{
    return std::string(utf8);
}

} // namespace

ResultFileRead ParseResultFile(std::string_view bytes)
{
    if (bytes.size() > kMaxResultFileBytes)
        return {std::nullopt, ResultFileTooLarge()};
    // Separators, quotes and line ends are single bytes in GBK as in UTF-8, so GBK is split as it is stored.
    // A spreadsheet saves "Unicode text" in UTF-16 with tabs: it is split as a roster of that form is.
    const OutsideText text = ReadOutsideText(bytes);
    const bool gbk = text.encoding == OutsideEncoding::Gbk;
    const std::string_view split = gbk ? bytes : std::string_view(text.utf8);
    ResultRecordReader records(split, SavedTextSeparator(split));
    ResultFileContent content;
    std::size_t rowFields = ResultFileLine::kFirstQuestion;
    if (const TextRecord* title = records.nextTitle(ResultFileLine::kFirstQuestion, gbk ? GbkToUtf8 : Utf8AsItIs)) {
        if (title->quoteLeftOpen)
            return {std::nullopt, UnclosedQuote(*title)};
        content.title = LineOf(*title, gbk, title->fields.size());
        rowFields = std::max(rowFields, content.title.fields.size());
    }
    while (const TextRecord* row = records.next()) {
        if (row->quoteLeftOpen)
            return {std::nullopt, UnclosedQuote(*row)};
        if (!row->blank)
            content.rows.push_back(LineOf(*row, gbk, rowFields));
    }
    if (!records.refusal().empty())
        return {std::nullopt, records.refusal()};
    return {std::move(content), {}};
}

ResultFileRead ReadResultFile(const std::filesystem::path& path)
{
    RegularFile file(path);
    // A file larger than any the program writes is refused by its size, never loaded to be refused; one
    // byte beyond the limit tells a file that grew since it was opened.
    if (file.opening() == RegularFile::Opening::Opened && file.size() > kMaxResultFileBytes)
        return {std::nullopt, ResultFileTooLarge()};
    const std::optional<std::string> bytes = file.read(kMaxResultFileBytes + 1);
    if (!bytes)
        return {};
    return ParseResultFile(*bytes);
}

} // namespace qmk
