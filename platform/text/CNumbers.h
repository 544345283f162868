// Numbers in files and list cells, read and printed the "C" way whatever the user's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qmk {

// Every character is an ASCII digit (so also for an empty text).
bool AllDigits(std::string_view text);
// atoi: leading blanks, an optional sign, then digits; 0 when there are none. Clamped to int.
int LeadingInteger(std::string_view text);
// The same into 64 bits, for exam numbers longer than nine digits.
std::int64_t LeadingInteger64(std::string_view text);
// atof: leading blanks, a sign and the longest decimal number after them; 0 when there is none or it
// is not finite.
double LeadingReal(std::string_view text);
// printf's "%.<decimals>f" (exact binary ties round to even, as glibc does).
std::string FormatFixed(double value, int decimals);

} // namespace qmk
