// The answer key typed or pasted as text, one question a line, and how it is read.
#pragma once

#include "AnswerKeyItem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// In the order of the separator radio buttons.
enum class KeyTextSeparator { Tab, Comma, Blank };

// The example shown for a separator, lines ending in CR LF.
std::string_view KeyTextExample(KeyTextSeparator separator);

// A longer text is no answer key: 199 key lines take under 8 KB, which leaves a title and the empty
// cells a spreadsheet copies along room to spare. It is refused before it is read.
inline constexpr std::size_t kMaxKeyTextBytes = 64 << 10;
// "答案文本超过64KB，请只输入标准答案".
std::string KeyTextTooLongMessage();

struct KeyTextParse {
    std::string text;                  // the text as read: normalised, title line removed; as given when too long
    std::vector<AnswerKeyItem> items;  // key lines in order, for key slots 1, 2, ...
    std::optional<std::string> error;  // the message for the first bad line; items are then incomplete
};

// Reads "number SEP kind SEP answer SEP score [SEP judge SEP partial]" lines. Full-width commas
// count as commas and double blanks as one; a first line that does not start with a digit is a
// title. A line of 3 bytes or fewer ends the key. A line with neither 4 nor 6 fields, with an empty
// field, with a question number outside 1..maxQuestion, with an answer longer than the options of a
// question (which every key file and backup line must carry), or beyond the key's capacity is an error, and
// so is a text longer than kMaxKeyTextBytes.
KeyTextParse ParseAnswerKeyText(std::string_view text, KeyTextSeparator separator, int maxQuestion);

} // namespace qmk
