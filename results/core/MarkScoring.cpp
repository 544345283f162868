// A graded sheet's row scored again from its marks, by the one scoring rule of the grading step.
#include "MarkScoring.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CNumbers.h"

namespace qmk {

std::string ChoiceLetter(int option)
{
    // Option 3 gives "C", while 0, 9 and negative options give "X".
    if (option < 1 || option > kOptionsPerQuestion)
        return "X";
    return std::string(1, static_cast<char>('A' + option - 1));
}

std::string FilledLetters(std::span<const CorrectionMark> marks, int itemNo)
{
    std::string letters;
    // Letters follow option order, not record order. The break keeps a code repeated in the file
    // from adding its letter twice, so filled B and D give "BD". Each letter comes from the
    // record's own nOption.
    for (int option = 1; option <= kOptionsPerQuestion; ++option) {
        const int code = itemNo * 10 + option;
        for (const CorrectionMark& mark : marks) {
            if (mark.nCode == code && mark.bFilled) {
                letters += ChoiceLetter(mark.nOption);
                break;
            }
        }
    }
    return letters.empty() ? std::string(kNothingFilled) : letters;
}

RowScore ScoreMarks(const CQMKApp& key, std::span<const CorrectionMark> marks)
{
    RowScore score;
    float total = 0.0f;
    // Slots run from 1 to KeySlotCount(key) inclusive. m_nItemNo[slot] is the question number the
    // marks are coded by. The total is formatted with one decimal: 40 becomes "40.0".
    for (int slot = 1; slot <= KeySlotCount(key); ++slot) {
        ScoredAnswer scored = ScoreAnswer(FilledLetters(marks, key.m_nItemNo[slot]), KeyQuestionOf(key, slot));
        total += scored.points;
        score.cells.push_back(std::move(scored.cell));
    }
    score.total = FormatFixed(total, 1);
    return score;
}

} // namespace qmk
