// A layout as data: grid, exam-number area and the runs of questions that share a direction.
#pragma once

#include <span>

namespace gridora {

enum class OptionDirection : int { Down = 0, Right = 1 };

// Questions first..last standing side by side. Question first + j lies at (x + j, y) when its
// options run down and at (x, y + j) when they run right.
struct QuestionRun {
    int first;
    int last;
    int x;
    int y;
    OptionDirection direction;
    int options;
};

constexpr QuestionRun Down(int first, int last, int x, int y)
{
    return {first, last, x, y, OptionDirection::Down, 4};
}

constexpr QuestionRun Right(int first, int last, int x, int y, int options = 4)
{
    return {first, last, x, y, OptionDirection::Right, options};
}

// Every exam-number area has four digit columns of ten rows.
inline constexpr int kExamNumberDigits = 4;

struct LayoutGeometry {
    int questionCount;
    int columns;
    int rows;
    int codeColumn;
    int codeRow;
    std::span<const QuestionRun> runs;
    int rowOffset = 0; // added to every question's row; the mini sheets drop rows at the top

    // Callers ask only for questions 1..questionCount; any other number comes back unchanged
    // so that every argument still has a defined answer.
    constexpr int Direction(int q) const
    {
        const QuestionRun* run = Find(q);
        return run ? static_cast<int>(run->direction) : q;
    }
    constexpr int Column(int q) const
    {
        const QuestionRun* run = Find(q);
        if (!run)
            return q;
        return run->direction == OptionDirection::Down ? run->x + (q - run->first) : run->x;
    }
    constexpr int Row(int q) const
    {
        const QuestionRun* run = Find(q);
        if (!run)
            return q;
        return rowOffset + (run->direction == OptionDirection::Right ? run->y + (q - run->first) : run->y);
    }
    constexpr int Options(int q) const
    {
        const QuestionRun* run = Find(q);
        return run ? run->options : q;
    }

private:
    constexpr const QuestionRun* Find(int q) const
    {
        if (q < 1 || q > questionCount)
            return nullptr;
        for (const QuestionRun& run : runs)
            if (q >= run.first && q <= run.last)
                return &run;
        return nullptr;
    }
};

// The same sheet printed without its top rows: everything moves up, the grid loses the rows.
constexpr LayoutGeometry WithoutTopRows(const LayoutGeometry& full, int dropped)
{
    return {full.questionCount, full.columns, full.rows - dropped, full.codeColumn,
            full.codeRow - dropped, full.runs, full.rowOffset - dropped};
}

} // namespace gridora
