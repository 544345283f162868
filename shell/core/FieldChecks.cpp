// The checks a dialog runs on its fields when it reads them, as rules on texts with the framework's wording.
#include "FieldChecks.h"

#include "Gbk.h"

#include <charconv>

namespace qmk {

std::optional<int> ParseFieldInteger(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // Trims the six ASCII whitespace characters; an all-blank text is rejected before this point.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // from_chars accepts '-' but not '+', so a single leading '+' is dropped. "+-5" keeps its '+'
    // and fails, and "+" alone is not stripped and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow reports result_out_of_range. Trailing characters, as in "12a" or "0x10", leave end
    // short of the text. Either way the result is nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string NotIntegerText()
{
    return "请键入一个整数。";
}

std::string OutOfRangeText(int min, int max)
{
    return "请填入一个在" + std::to_string(min) + "和" + std::to_string(max) + "之间的整数。";
}

std::string TooLongText(int maxGbkBytes)
{
    return "请填入不多于" + std::to_string(maxGbkBytes) + "个的字符。";
}

std::optional<std::string> ExchangeInteger(std::string_view text, int min, int max, int& member)
{
    const std::optional<int> value = ParseFieldInteger(text);
    if (!value)
        return NotIntegerText();
    // The parsed value is stored before the range check, so an out-of-range number still reaches
    // the member while its message is returned.
    member = *value;
    if (*value < min || *value > max)
        return OutOfRangeText(min, max);
    return std::nullopt;
}

std::optional<std::string> ExchangeText(std::string_view text, int maxGbkBytes, std::string& member)
{
    // The text is stored before its length is checked; the length counted is GbkByteLength of the
    // text, not its UTF-8 size.
    member = std::string(text);
    if (GbkByteLength(text) > static_cast<std::size_t>(maxGbkBytes))
        return TooLongText(maxGbkBytes);
    return std::nullopt;
}

} // namespace qmk
