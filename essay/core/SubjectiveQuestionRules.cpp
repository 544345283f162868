// What a question setup accepts: the number of questions, a full mark and an alias.
#include "SubjectiveQuestionRules.h"

namespace qmk {

std::optional<std::string> FullMarkProblem(std::string_view fullMark)
{
    if (fullMark.empty())
        return "请输入分值";
    for (const char c : fullMark)
        if (c != '.' && (c < '0' || c > '9'))
            return "输入的分值有误，请检查";
    return std::nullopt;
}

std::optional<std::string> AliasProblem(std::string_view alias)
{
    if (alias.find_first_of(",\r\n") != std::string_view::npos)
        return "题号别名中不能含有逗号或换行";
    return std::nullopt;
}

} // namespace qmk
