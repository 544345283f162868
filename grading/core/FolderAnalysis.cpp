// Correcting a graded sheet by clicks on its picture: the marks under a click and the row scored again.
#include "FolderAnalysis.h"

#include "AnswerScoring.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "TextFile.h"

#include <cstdio>

#include <opencv2/imgproc.hpp>

namespace {

// Options run 1 to 8, so the option always fits in the last digit of a cell code built as itemNo *
// 10 + option.
constexpr int kMarkFileLinesRead = 800;
constexpr int kOptionsPerQuestion = 8;

} // namespace

bool LoadMarkTable(const std::filesystem::path& markFile, MarkTable& table)
{
    const std::optional<std::string> bytes = qmk::ReadFileBytes(markFile);
    if (!bytes)
        return false;
    // The new table starts value-initialised and replaces the caller's only after the whole file
    // is read, so a code missing from the file is reset rather than kept from the earlier table.
    MarkTable loaded{};
    int lines = 0;
    for (const std::string& line : qmk::SplitLines(*bytes)) {
        if (lines++ == kMarkFileLinesRead)
            break;
        MarkPoint point;
        int option = 0;
        int filled = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%d", &point.nCode, &option, &point.x1, &point.y1, &point.x2,
                        &point.y2, &filled) != 7)
            continue;
        // The code is the table index, so it must lie in 1 to kMarkTableSize-1; a later line with
        // the same code replaces the earlier one.
        if (point.nCode <= 0 || point.nCode >= kMarkTableSize)
            continue;
        point.bFilled = filled != 0;
        loaded[point.nCode] = point;
    }
    table = loaded;
    return true;
}

std::optional<int> HitMarkCell(const MarkTable& table, int x, int y)
{
    // Entries are scanned in index order, so where cells overlap the lowest code wins.
    for (int i = 0; i < kMarkTableSize; ++i) {
        const MarkPoint& p = table[i];
        if (p.x1 < x && x < p.x2 && p.y1 < y && y < p.y2)
            return i;
    }
    return std::nullopt;
}

void ToggleMarkCell(MarkPoint& cell, cv::Mat& canvas)
{
    const cv::Scalar grey(200, 200, 200);
    const cv::Scalar red(0, 0, 255);
    // With an empty canvas only the flag turns over.
    if (!canvas.empty())
        cv::rectangle(canvas, cv::Point(cell.x1, cell.y1), cv::Point(cell.x2, cell.y2), cell.bFilled ? grey : red,
                      cell.bFilled ? 2 : 1, cv::LINE_8);
    cell.bFilled = !cell.bFilled;
}

std::string ChoiceLetter(int option)
{
    // For example, option 3 gives 'A' + 2 = "C", and option 9 gives "X".
    if (option < 1 || option > kOptionsPerQuestion)
        return "X";
    return std::string(1, static_cast<char>('A' + option - 1));
}

std::string FilledLetters(const MarkTable& table, int itemNo)
{
    std::string letters;
    for (int option = 1; option <= kOptionsPerQuestion; ++option) {
        // For example, question 12, option 3 is code 123.
        const int code = itemNo * 10 + option;
        // The first entry with that code decides; an option with no entry counts as not filled.
        for (const MarkPoint& p : table) {
            if (p.nCode == code) {
                if (p.bFilled)
                    letters += ChoiceLetter(option);
                break;
            }
        }
    }
    return letters.empty() ? std::string(kNothingFilled) : letters;
}

void RescoreRow(const CQMKApp& key, const MarkTable& table, ResultTable& results, int row)
{
    float total = 0.0f;
    // The loop ends at the count or at the first slot IsKeySlot rejects, whichever comes first.
    for (int slot = 1; slot <= key.m_nQuestionCount && CQMKApp::IsKeySlot(slot); ++slot) {
        const ScoredAnswer scored = ScoreAnswer(FilledLetters(table, key.m_nItemNo[slot]), KeyQuestionOf(key, slot));
        total += scored.points;
        // Question cells follow the score column, with slot 1 at kScore + 1.
        results.setCell(row, ResultTable::kScore + slot, scored.cell);
    }
    char text[32];
    // For example, points of 2, 1.5 and 0 write "3.5".
    std::snprintf(text, sizeof text, "%.1f", total);
    results.setCell(row, ResultTable::kScore, text);
}
