// Reading the report window's filter controls into its members, and showing a member in the grade box.
#include "ReportFilterExchange.h"

#include "FieldChecks.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace qmk {
namespace {

// The byte limit for the grade box's text; unlike the other three limits it stays inside this
// file.
constexpr int kGradeChoiceBytes = 16;
// Both score bounds accept integers 0..999 inclusive through ExchangeInteger.
constexpr int kMaxScore = 999;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The cast to unsigned char keeps std::tolower defined for GBK and UTF-8 bytes
               // above 0x7F, which are negative as plain char; under the C locale such bytes
               // compare only as themselves.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The class field read into its member, stored first as ExchangeText stores a text.
std::optional<std::string> ExchangeClass(std::string_view text, ClassFilter& member)
{
    std::string written;
    std::optional<std::string> failure = ExchangeText(text, kClassFilterBytes, written);
    // The member is rebuilt from what ExchangeText stored even when it reports a failure, so a
    // class text that is too long still replaces the old filter.
    member = ClassFilter::FromText(written);
    return failure;
}

} // namespace

std::optional<FilterFailure> ReadReportFilters(const ReportFilterTexts& texts, ReportFilters& filters)
{
    using Read = std::function<std::optional<std::string>()>;
    // Each lambda captures texts and filters by reference, so the steps run only within this call;
    // the row order decides which field is reported when several fail.
    const std::pair<FilterField, Read> steps[] = {
        {FilterField::Class, [&] { return ExchangeClass(texts.classFilter, filters.classFilter); }},
        {FilterField::ExamNumber, [&] { return ExchangeText(texts.codeFilter, kCodeFilterBytes, filters.codeFilter); }},
        {FilterField::Name, [&] { return ExchangeText(texts.nameFilter, kNameFilterBytes, filters.nameFilter); }},
        {FilterField::Grade, [&] { return ExchangeText(texts.gradeChoice, kGradeChoiceBytes, filters.gradeChoice); }},
        {FilterField::ScoreFrom, [&] { return ExchangeInteger(texts.scoreFrom, 0, kMaxScore, filters.scoreFrom); }},
        {FilterField::ScoreTo, [&] { return ExchangeInteger(texts.scoreTo, 0, kMaxScore, filters.scoreTo); }},
    };
    for (const auto& [field, read] : steps)
        if (std::optional<std::string> failure = read())
            return FilterFailure{field, std::move(*failure)};
    return std::nullopt;
}

std::optional<int> GradeItemFor(const std::vector<std::string>& items, std::string_view choice)
{
    // An empty choice would be a prefix of every item and match the first one, so it is turned
    // away here and the selection stays.
    if (choice.empty())
        return std::nullopt;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const std::string& item) { return StartsWithIgnoringCase(item, choice); });
    if (found == items.end())
        return std::nullopt;
    // For example, items {"Senior", "Junior"} and choice "jun" give index 1.
    return static_cast<int>(found - items.begin());
}

} // namespace qmk
