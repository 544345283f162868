// A number as text the way the spreadsheet program converts one, or as a format of zeros shows it, for both
// workbook formats.
#include "SpreadsheetReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace qmk {
namespace {

constexpr int kSignificantDigits = 15;
// Whole numbers beyond this are no longer exact in a double, and the program shows them in general form.
constexpr double kLargestPadded = 1e15;
// The spreadsheet program takes no longer format code.
constexpr std::size_t kMaxFormatCodeLength = 255;

// The bytes of the UTF-8 sequence a lead byte starts.
std::size_t Utf8Length(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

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

int ZeroPaddedWidth(std::string_view formatCode)
{
    if (formatCode.size() > kMaxFormatCodeLength)
        return 0;
    int zeros = 0;
    for (std::size_t i = 0; i < formatCode.size() && formatCode[i] != ';'; ++i) {
        if (formatCode[i] == '0')
            ++zeros;
        else if (formatCode[i] == '_' && i + 1 < formatCode.size())
            i += Utf8Length(formatCode[i + 1]); // the width of the next character, left blank
        else if (formatCode[i] != '#')
            return 0;
    }
    return zeros;
}

std::string PaddedNumberText(double value, int width)
{
    // A negative number may have a section of its own; numbers with a fraction would be rounded. Neither
    // is an exam number, and both keep their general form.
    if (width < 2 || value < 0 || value != std::trunc(value) || value >= kLargestPadded)
        return SpreadsheetNumberText(value);
    std::string digits = std::to_string(static_cast<long long>(value));
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace qmk
