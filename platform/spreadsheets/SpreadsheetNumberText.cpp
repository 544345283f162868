// A number as text the way the spreadsheet program converts one, for both workbook formats.
#include "SpreadsheetReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace qmk {
namespace {

constexpr int kSignificantDigits = 15;

} // namespace

std::string SpreadsheetNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return "0"; // also for -0
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, kSignificantDigits);
    std::string text(buffer.data(), result.ptr);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return text;
}

} // namespace qmk
