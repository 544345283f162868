// Which columns of a result list's title are its questions: the "第<n>题" titles the grading windows give them.
#include "QuestionColumns.h"

#include "CNumbers.h"
#include "Gbk.h"

#include <algorithm>

namespace qmk {
namespace {

// "第", an optional minus and digits, "题", with the two characters in the title's encoding.
bool IsQuestionTitleIn(std::string_view title, std::string_view ordinal, std::string_view question)
{
    if (!title.starts_with(ordinal) || !title.ends_with(question)
        || title.size() <= ordinal.size() + question.size())
        return false;
    std::string_view number = title.substr(ordinal.size(), title.size() - ordinal.size() - question.size());
    if (number.starts_with('-'))
        number.remove_prefix(1);
    return !number.empty() && AllDigits(number);
}

} // namespace

int QuestionColumnCount(const std::vector<std::string>& utf8Titles, int first)
{
    int questions = 0;
    for (auto column = static_cast<std::size_t>(std::max(first, 0));
         column < utf8Titles.size() && IsQuestionTitleIn(utf8Titles[column], "第", "题"); ++column)
        ++questions;
    return questions;
}

StoredTitleCount CountStoredTitle(std::string_view gbkLine, int first)
{
    static const std::string ordinal = ToGbk("第");
    static const std::string question = ToGbk("题");
    StoredTitleCount count;
    bool inQuestions = true;
    // A comma is never the second byte of a GBK character, so the bytes split where the text does.
    for (;;) {
        const std::size_t end = std::min(gbkLine.find(','), gbkLine.size());
        if (count.columns >= first && inQuestions) {
            inQuestions = IsQuestionTitleIn(gbkLine.substr(0, end), ordinal, question);
            count.questions += inQuestions ? 1 : 0;
        }
        ++count.columns;
        if (end == gbkLine.size())
            return count;
        gbkLine.remove_prefix(end + 1);
    }
}

} // namespace qmk
