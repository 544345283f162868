// A graded sheet's marks brought to its result row as saved: corrections the mark file does not hold.
#include "SavedCorrections.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "MarkCorrection.h"
#include "MarkScoring.h"

#include <algorithm>
#include <vector>

namespace qmk {

namespace {

// The records of a question's option cells, in file order.
std::vector<CorrectionMark*> QuestionCells(CorrectionMarks& marks, int itemNo)
{
    // A question's cells have codes from itemNo * 10 + 1 to itemNo * 10 + kOptionsPerQuestion; for
    // item 3, option 2 has code 32.
    std::vector<CorrectionMark*> cells;
    for (CorrectionMark& mark : marks) {
        const int option = mark.nCode - itemNo * 10;
        if (option >= 1 && option <= kOptionsPerQuestion)
            cells.push_back(&mark);
    }
    return cells;
}

bool NamesLetter(const std::string& letters, const CorrectionMark& cell)
{
    return letters.find(ChoiceLetter(cell.nOption)) != std::string::npos;
}

} // namespace

void ApplySavedCorrections(CorrectionMarks& marks, cv::Mat& canvas, const cv::Scalar& clearedColour,
                           const CQMKApp& key, std::span<const std::string> answerCells)
{
    // Only the slots that both the key and the saved row have are compared.
    const int slots = std::min(KeySlotCount(key), static_cast<int>(answerCells.size()));
    for (int slot = 1; slot <= slots; ++slot) {
        const std::string& saved = answerCells[static_cast<std::size_t>(slot - 1)];
        const std::vector<CorrectionMark*> cells = QuestionCells(marks, key.m_nItemNo[slot]);
        // An empty saved cell, or a question with no cells on the sheet, keeps the marks as they
        // were read.
        if (saved.empty() || cells.empty())
            continue;
        const std::string letters = DecodeAnswerCell(saved).letters;
        // The saved letters are applied only when every one of them matches an option cell of this
        // question.
        const bool describesSheet = std::ranges::all_of(letters, [&](char letter) {
            return std::ranges::any_of(cells, [&](const CorrectionMark* cell) {
                return ChoiceLetter(cell->nOption) == std::string(1, letter);
            });
        });
        if (!describesSheet)
            continue;
        // A cell is toggled only where its filled flag differs from whether the saved letters name
        // it, so matching cells stay as they are.
        for (CorrectionMark* cell : cells) {
            if (cell->bFilled != NamesLetter(letters, *cell))
                ToggleMarkCell(*cell, canvas, clearedColour);
        }
    }
}

} // namespace qmk
