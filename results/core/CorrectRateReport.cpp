// The correct-rate report as CSV text and as a worksheet.
#include "CorrectRateReport.h"

#include "CNumbers.h"
#include "Gbk.h"
#include "ReportSheet.h"
#include "TextFile.h"

namespace qmk {
namespace {

// Options A to D, indices 0 to 3, are always shown; from index 4 (E) on, an option shows only when
// some cell marked it.
constexpr int kFirstOptionalLetter = 4;  // E to H show only where marked

char Letter(int option)
{
    // Option 0 gives 'A' and 7 gives 'H'; Letter(kOptionLetters) is 'I', the exclusive bound the
    // tally checks bytes against.
    return static_cast<char>('A' + option);
}

// Option shares are taken in double precision, the correct rate in single.
std::string OptionPercent(int count, int rows)
{
    // For example 3 markings over 40 rows give 7.5 with one decimal; callers pass rows only when
    // it is above zero.
    return FormatFixed(static_cast<double>(count) / rows * 100.0, 1);
}

bool Shown(const QuestionTally& tally, int option)
{
    return option < kFirstOptionalLetter || tally.options[static_cast<std::size_t>(option)] != 0;
}

std::string CsvLine(const QuestionTally& tally, int rows)
{
    // Every option part is appended after the correct-rate sentence on the same line, joined by
    // commas, so one question stays one CSV line.
    std::string line = tally.title + "的正答率为：" + PercentText(tally.correct, rows) + "%。";
    for (int option = 0; option < kOptionLetters; ++option) {
        if (!Shown(tally, option))
            continue;
        const int count = tally.options[static_cast<std::size_t>(option)];
        line += ",选" + std::string(1, Letter(option)) + "人数为" + std::to_string(count) + "人，比例为"
            + OptionPercent(count, rows) + "%";
    }
    return line;
}

struct HeaderCell {
    const char* first;
    const char* last;
    const char* text;
};

constexpr HeaderCell kGroups[] = {
    {"B2", "D2", "正确选项"}, {"E2", "F2", "A选项"}, {"G2", "H2", "B选项"},
    {"I2", "J2", "C选项"},    {"K2", "L2", "D选项"},
};
constexpr HeaderCell kHeaders[] = {
    {"A3", "A3", "题号"}, {"B3", "B3", "答案"}, {"C3", "C3", "人数"}, {"D3", "D3", "百分比"},
    {"E3", "E3", "人数"}, {"F3", "F3", "百分比"}, {"G3", "G3", "人数"}, {"H3", "H3", "百分比"},
    {"I3", "I3", "人数"}, {"J3", "J3", "百分比"}, {"K3", "K3", "人数"}, {"L3", "L3", "百分比"},
};

// Question k's row, written through the cell L3 with columns counted from it (A is -10, L is 1).
void WriteQuestionRow(Spreadsheet::Range& l3, int question, const QuestionTally& tally, int rows)
{
    constexpr int kColumnA = -10;
    // Item row 1 is L3 itself, so question 1 lands on sheet row 4, question k on row k + 3.
    const int row = question + 1;
    const std::string values[] = {tally.title, tally.answer, std::to_string(tally.correct),
                                  PercentText(tally.correct, rows) + "%"};
    // The four fixed values fill columns -10 to -7, that is A to D; the options then start at -6,
    // E.
    int column = kColumnA;
    for (const std::string& value : values)
        l3.setItem(row, column++, value);
    // The column moves on by two even for a skipped option, so each option keeps its own pair: A
    // in E:F, D in K:L, E in M:N (columns 2 and 3) and H in S:T.
    for (int option = 0; option < kOptionLetters; ++option, column += 2) {
        if (!Shown(tally, option))
            continue;
        const int count = tally.options[static_cast<std::size_t>(option)];
        // E to H are written as "E:n" and "E:r%", which tells them apart in the columns past the
        // headed groups.
        const std::string prefix = option < kFirstOptionalLetter ? "" : std::string(1, Letter(option)) + ":";
        l3.setItem(row, column, prefix + std::to_string(count));
        l3.setItem(row, column + 1, prefix + OptionPercent(count, rows) + "%");
    }
}

} // namespace

std::vector<QuestionTally> TallyAnswers(const ScoreReportInput& listing)
{
    std::vector<QuestionTally> tallies;
    for (int question = 1; question <= static_cast<int>(listing.key.size()); ++question) {
        // A question without a list column keeps this tally of zeros, with its title and the key's
        // answer still filled in.
        QuestionTally tally{listing.questionTitle(question), listing.key[question - 1].answer, 0, {}};
        if (listing.hasColumn(question)) {
            for (const ReportRow& row : listing.rows) {
                const std::string& cell = row.answerCell(question);
                // Bytes are scanned after conversion to GBK, so a cell "AB" adds one to A and one
                // to B, and "AA" adds two to A.
                for (const char byte : ToGbk(cell))
                    if (byte >= 'A' && byte < Letter(kOptionLetters))
                        ++tally.options[static_cast<std::size_t>(byte - 'A')];
                // The correct count needs the whole cell to equal the key, so "AB" against key "A"
                // marks A but is not correct.
                tally.correct += cell == tally.answer ? 1 : 0;
            }
        }
        tallies.push_back(std::move(tally));
    }
    return tallies;
}

std::string BuildCorrectRateCsv(const ReportInput& input)
{
    std::vector<std::string> lines{ReportTitleLine(input, "考试正答率")};
    const int rows = static_cast<int>(input.listing.rows.size());
    // No rows gives the title line alone, which also keeps every percentage from dividing by zero.
    if (rows > 0)
        for (const QuestionTally& tally : TallyAnswers(input.listing))
            lines.push_back(CsvLine(tally, rows));
    return JoinGbkLines(lines);
}

Spreadsheet BuildCorrectRateSheet(const ReportInput& input)
{
    Spreadsheet sheet = TitledSheet("正答率报表", "L1", ReportName(input.grade, input.classFilter, kCorrectRateReport));
    // The centring is set on the whole area before any header or value is written.
    sheet.range("A1", "Z100").setHorizontalAlignment(HorizontalAlignment::Center);
    for (const HeaderCell& group : kGroups) {
        Spreadsheet::Range range = sheet.range(group.first, group.last);
        range.merge();
        range.setValue(group.text);
    }
    for (const HeaderCell& header : kHeaders)
        sheet.range(header.first, header.last).setValue(header.text);

    const int rows = static_cast<int>(input.listing.rows.size());
    // An empty listing still gets the title and both header rows, but no question rows.
    if (rows == 0)
        return sheet;
    Spreadsheet::Range l3 = sheet.range("L3", "L3");
    int question = 0;
    for (const QuestionTally& tally : TallyAnswers(input.listing))
        WriteQuestionRow(l3, ++question, tally, rows);
    return sheet;
}

} // namespace qmk
