// Numbers as the result files write and read them, always in the "C" locale whatever the user's is.
#pragma once

#include <string>
#include <string_view>

// printf's "%.<decimals>f" in the "C" locale (exact binary ties round to even, as glibc does).
std::string FormatFixed(double value, int decimals);

// atof's reading: leading blanks, a sign and the longest decimal number after them; 0 when none.
double LeadingReal(std::string_view text);
