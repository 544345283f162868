// An exam number as the sheets give it: the digits 考号定义 sets, leading zeros included.
#pragma once

#include <string>
#include <string_view>

namespace qmk {

// The number zero-filled to `digits` when it is all digits and fewer: a spreadsheet drops the leading
// zeros of a number it keeps, so "101" is the sheet's "0101". Any other text as it is.
std::string ZeroFilledExamNumber(std::string_view number, int digits);

// The text with its full-width digits ("２０２４") written as ASCII digits, as a Chinese input method
// may type them.
std::string WithAsciiDigits(std::string_view text);

} // namespace qmk
