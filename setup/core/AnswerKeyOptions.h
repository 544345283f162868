// What the answer pickers offer for one question: its prompt and how many option letters it has.
#pragma once

#include <string>
#include <string_view>

namespace qmk {

inline constexpr int kMaxOptions = 8; // A..H

// "请输入第【q】题的答案".
std::string ChoicePrompt(int question);

// The printed option count when it is 1..7; any other count offers all eight letters.
int OfferedOptionCount(int printedOptions);
// The count offered for a question of the named layout; all eight when the class names no layout.
int OfferedOptionCount(std::string_view layoutClass, int question);

// 'A' for index 0.
inline char OptionLetter(int index) { return static_cast<char>('A' + index); }

} // namespace qmk
