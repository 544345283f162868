// Which students a class filter takes: every class, the classes of a number, or one class as it is written.
#include "ClassFilter.h"

#include "CNumbers.h"

#include <algorithm>

namespace qmk {
namespace {

// Matched as bytes at the end of the text.
constexpr std::string_view kBan = "班";

// Only spaces and tabs are trimmed. An empty or all-blank text gives an empty view. Example: "
// 3班\t" becomes "3班".
std::string_view WithoutBlanksAround(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace

std::optional<int> WrittenClassNumber(std::string_view className)
{
    const std::string_view text = WithoutBlanksAround(className);
    // The leading run of ASCII digits; min clamps npos when the whole text is digits. Example:
    // "02班" gives digits "02" and after "班"; "2a" fails on "a"; "初三(1)班" has no digits.
    const std::string_view digits = text.substr(0, std::min(text.find_first_not_of("0123456789"), text.size()));
    const std::string_view after = text.substr(digits.size());
    if (digits.empty() || !(after.empty() || after == kBan))
        return std::nullopt;
    return LeadingInteger(digits);
}

std::string ClassWithBan(std::string_view className)
{
    return std::string(className) + (className.ends_with(kBan) ? "" : std::string(kBan));
}

ClassFilter ClassFilter::FromText(std::string_view text)
{
    ClassFilter filter;
    const std::string_view written = WithoutBlanksAround(text);
    // An empty text has no digits, so it lands in the else branch with an empty m_class and takes
    // every class. A written 0 leaves both members empty, with the same result.
    if (const std::optional<int> number = WrittenClassNumber(written)) {
        if (*number != 0)
            filter.m_number = number;
    } else {
        filter.m_class = std::string(written);
    }
    return filter;
}

bool ClassFilter::takes(std::string_view className) const
{
    // A number filter reads LeadingInteger from the class name as given, without trimming it.
    if (m_number)
        return LeadingInteger(className) == *m_number;
    // A text filter matches the trimmed class name exactly; an empty m_class takes any name.
    return m_class.empty() || WithoutBlanksAround(className) == m_class;
}

std::string ClassFilter::text() const
{
    // Every class shows as "0", which FromText reads back as every class.
    return m_number ? std::to_string(*m_number) : m_class.empty() ? "0" : m_class;
}

std::string ClassFilter::reportText() const
{
    // Example: number 3 gives "3班". A class already ending in "班" is unchanged.
    return takesEveryClass() ? std::string() : ClassWithBan(text());
}

} // namespace qmk
