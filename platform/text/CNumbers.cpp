// Numbers in files and list cells, read and printed the "C" way whatever the user's language.
#include "CNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace qmk {
namespace {

// Skips leading white space and a plus sign, which from_chars does not take.
std::size_t NumberStart(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    // A plus is skipped only when a character follows and it is not a minus, so "+-5" and a lone
    // "+" reach from_chars unchanged, which reads no number there and so gives 0.
    if (i + 1 < text.size() && text[i] == '+' && text[i + 1] != '-')
        ++i;
    return i;
}

} // namespace

std::int64_t LeadingInteger64(std::string_view text)
{
    const std::size_t start = NumberStart(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // Too many digits for 64 bits clamps by the sign: "-99999999999999999999" gives INT64_MIN,
    // "99999999999999999999" INT64_MAX.
    if (error == std::errc::result_out_of_range)
        return start < text.size() && text[start] == '-' ? INT64_MIN : INT64_MAX;
    // Text after the digits is ignored ("12ab" gives 12); text with no digits gives 0.
    return error == std::errc() ? value : 0;
}

bool AllDigits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

int LeadingInteger(std::string_view text)
{
    const std::int64_t value = LeadingInteger64(text);
    // "3000000000" reads as 3000000000 in 64 bits and clamps to INT_MAX.
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

double LeadingReal(std::string_view text)
{
    const std::size_t start = NumberStart(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // "inf", "nan" and a value beyond double's range all give 0.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::string FormatFixed(double value, int decimals)
{
    // The largest double's integer part takes 309 digits, so 512 characters hold it with a sign, a
    // point and up to about 200 decimals; a longer result makes to_chars fail and the text empty.
    std::array<char, 512> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

} // namespace qmk
