// What a question setup accepts: the number of questions, a full mark and an alias.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qmk {

inline constexpr int kMinSubjectiveQuestions = 1;
inline constexpr int kMaxSubjectiveQuestions = 50;
inline constexpr int kFullMarkMaxChars = 4;
inline constexpr int kAliasMaxGbkBytes = 20;

// Why a full mark of at most four characters is refused ("请输入分值", "输入的分值有误，请检查"), or
// nothing: it must be one or more digits and dots.
std::optional<std::string> FullMarkProblem(std::string_view fullMark);

// Why an alias is refused, or nothing: a comma or a line break would split the template and result
// files' lines and fields.
std::optional<std::string> AliasProblem(std::string_view alias);

} // namespace qmk
