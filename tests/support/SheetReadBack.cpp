// Drawn marks for test sheets, and reading a rectified sheet back to compare it with what was drawn.
#include "SheetReadBack.h"

#include "Card.h"
#include "GridReaders.h"

#include <array>
#include <string>

#include <opencv2/core.hpp>


// Each question draws a kind from 0 to 5: kinds 0 and 1 leave it blank, 2 to 4 mark one random
// option, and 5 tosses a coin for every option, which can also give no letters.
SheetMarks RandomSheetMarks(const Card& card, cv::RNG& rng)
{
    SheetMarks marks;
    // uniform's upper bound is exclusive, so each digit is '0' to '9'.
    for (int i = 0; i < card.getcodenum(); ++i)
        marks.examNumber += static_cast<char>('0' + rng.uniform(0, 10));
    for (int question = 1; question <= card.getmaxanswernum(); ++question) {
        const int options = card.getpointsize(question);
        const int kind = rng.uniform(0, 6);
        std::string letters;
        if (kind >= 2 && kind < 5) {
            letters += static_cast<char>('A' + rng.uniform(0, options));
        } else if (kind == 5) {
            for (int k = 0; k < options; ++k)
                if (rng.uniform(0, 2) == 1)
                    letters += static_cast<char>('A' + k);
        }
        // Only non-empty letter sets are stored, so a question left empty by kind 5 counts as
        // blank.
        if (!letters.empty())
            marks.answers[question] = letters;
    }
    return marks;
}

ReadBack ReadBackSheet(const cv::Mat& sheet, const Card& card, const SheetMarks& drawn, const ReadingSettings& settings)
{
    const cv::Mat binary = ThresholdSheetForReading(sheet, card, settings.thresholdBlock, settings.sensitivity);
    const SheetGrid grid = MakeSheetGrid(binary, settings.sensitivity, card);

    ReadBack result;
    // Digits are compared position by position: a read shorter than the drawn number counts its
    // missing positions wrong, and extra read characters are ignored.
    const std::string number = ReadExamNumber(grid, ExamNumberAreaOf(card), card.getcodenum(), nullptr);
    result.digits = static_cast<int>(drawn.examNumber.size());
    for (int i = 0; i < result.digits; ++i)
        result.digitsRight += i < static_cast<int>(number.size()) && number[i] == drawn.examNumber[i];

    std::array<MarkPoint, kMarkTableSize> table{};
    for (int question = 1; question <= card.getmaxanswernum(); ++question) {
        const QuestionCells cells = QuestionCellsOf(card, question);
        // The reader records each bubble at question * 10 + option + 1, so question 3 option C (k
        // = 2) lands at 33, the index checked below.
        const bool read = ReadQuestionAnswer(grid, question, cells, settings.fillRatio, nullptr, table).has_value();
        const auto answer = drawn.answers.find(question);
        for (int k = 0; k < cells.options; ++k) {
            const bool wanted = answer != drawn.answers.end()
                                && answer->second.find(static_cast<char>('A' + k)) != std::string::npos;
            ++result.bubbles;
            // When the reader refuses the question, read is false and every bubble of it counts
            // wrong, whatever the table holds.
            result.bubblesRight += read && table[question * 10 + k + 1].bFilled == wanted;
        }
    }
    return result;
}
