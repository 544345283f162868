// The rows of the essay window's two lists.
#include "EssayRows.h"

namespace qmk {

std::string QuestionTitle(const SubjectiveQuestion& question)
{
    return question.alias.empty() ? question.number : question.number + "|" + question.alias;
}

} // namespace qmk
