// The answer key typed or pasted as text, one question a line, and how it is read.
#pragma once

#include "AnswerKeyItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// In the order of the separator radio buttons.
enum class KeyTextSeparator { Tab, Comma, Blank };

// The example shown for a separator, lines ending in CR LF.
std::string_view KeyTextExample(KeyTextSeparator separator);

struct KeyTextParse {
    std::string text;                  // the text as read: normalised, title line removed
    std::vector<AnswerKeyItem> items;  // key lines in order, for key slots 1, 2, ...
    std::optional<std::string> error;  // the message for the first bad line; items are then incomplete
};

// Reads "number SEP kind SEP answer SEP score [SEP judge SEP partial]" lines. Full-width commas
// count as commas and double blanks as one; a first line that does not start with a digit is a
// title. A line of 3 bytes or fewer ends the key. A line with neither 4 nor 6 fields, with an empty
// field, with a question number outside 1..maxQuestion, or beyond the key's capacity is an error.
KeyTextParse ParseAnswerKeyText(std::string_view text, KeyTextSeparator separator, int maxQuestion);

} // namespace qmk
