// The checks a dialog runs on its fields when it reads them, as rules on texts with the framework's wording.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// One decimal integer with an optional sign, blanks around it allowed; nothing for an empty text, any
// other text, or a number an int cannot hold.
std::optional<int> ParseFieldInteger(std::string_view text);

// "请键入一个整数。"
std::string NotIntegerText();
// "请填入一个在<min>和<max>之间的整数。"
std::string OutOfRangeText(int min, int max);
// "请填入不多于<max>个的字符。"
std::string TooLongText(int maxGbkBytes);

// An integer field read into its member: a text that is no integer leaves the member as it was, a number
// outside [min, max] is stored first. The failure's text, or nothing when the field passed.
std::optional<std::string> ExchangeInteger(std::string_view text, int min, int max, int& member);
// A text field read into its member, stored first; the failure's text when it is longer than
// maxGbkBytes bytes of code page 936, or nothing.
std::optional<std::string> ExchangeText(std::string_view text, int maxGbkBytes, std::string& member);

} // namespace qmk
