// The rows of the essay window's two lists.
#include "EssayRows.h"

#include <algorithm>

namespace qmk {

std::string QuestionTitle(const SubjectiveQuestion& question)
{
    return question.alias.empty() ? question.number : question.number + "|" + question.alias;
}

bool EssayStudent::hasScores() const
{
    return !essayTotal.empty() || std::ranges::any_of(scores, [](const std::string& score) { return !score.empty(); });
}

} // namespace qmk
