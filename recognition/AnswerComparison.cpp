// Compares a student's choice letters with the key by length and membership.
#include "AnswerComparison.h"

int CompareChoiceAnswer(std::string_view key, std::string_view answer)
{
    if (answer.empty() || answer.size() > key.size())
        return -1;
    for (const char letter : answer)
        if (key.find(letter) == std::string_view::npos)
            return -1;
    return answer.size() < key.size() ? 1 : 0;
}
