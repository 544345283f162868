// An exam number as the sheets give it: the digits 考号定义 sets, leading zeros included.
#include "ExamNumber.h"

#include "CNumbers.h"

namespace qmk {
namespace {

// "０" is U+FF10, "９" U+FF19: EF BC 90 to EF BC 99 in UTF-8.
constexpr std::string_view kFullWidthDigitLead = "\xEF\xBC";
constexpr unsigned char kFullWidthZeroTrail = 0x90;

} // namespace

std::string ZeroFilledExamNumber(std::string_view number, int digits)
{
    if (number.empty() || !AllDigits(number) || static_cast<int>(number.size()) >= digits)
        return std::string(number);
    return std::string(static_cast<std::size_t>(digits) - number.size(), '0') + std::string(number);
}

std::string WithAsciiDigits(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const unsigned trail = at + 2 < text.size() ? static_cast<unsigned char>(text[at + 2]) : 0u;
        if (text.substr(at).starts_with(kFullWidthDigitLead) && trail >= kFullWidthZeroTrail
            && trail < kFullWidthZeroTrail + 10) {
            ascii.push_back(static_cast<char>('0' + (trail - kFullWidthZeroTrail)));
            at += 3;
        } else {
            ascii.push_back(text[at++]);
        }
    }
    return ascii;
}

} // namespace qmk
