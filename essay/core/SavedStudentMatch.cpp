// Which student of the list a line saved in an earlier session stands for, so scores go back to no one else.
#include "SavedStudentMatch.h"

#include "CNumbers.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace qmk {

namespace {

using Rows = std::vector<std::size_t>;

// A field as it compares: a spreadsheet gives a decimal number back without its leading zeros or the
// zeros after its point ("0260" as 260, "10.0" as 10), so those are dropped on both sides.
std::string Comparable(std::string_view field)
{
    const std::size_t point = field.find('.');
    std::string_view whole = field.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
    if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction))
        return std::string(field);
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size() - 1));
    fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? std::string(whole) : std::string(whole) + "." + std::string(fraction);
}

std::map<std::string, Rows> RowsByExamNumber(std::span<const EssayStudent> students)
{
    std::map<std::string, Rows> rows;
    for (std::size_t row = 0; row < students.size(); ++row)
        rows[Comparable(students[row].examNumber)].push_back(row);
    return rows;
}

// What a row holds beside its exam number: name, class and objective total.
using Holding = std::tuple<std::string, std::string, std::string>;

Holding HoldingOf(const EssayStudent& student)
{
    return {student.name, Comparable(student.className), Comparable(student.objectiveTotal)};
}

// Pairs the rows of one exam number that hold the same as exactly one row of the other side; the saved
// rows left are undecided.
void PairByHolding(std::span<const EssayStudent> listed, const Rows& listedRows, std::span<const EssayStudent> saved,
                   const Rows& savedRows, SavedStudentMatch& match)
{
    std::map<Holding, std::pair<Rows, Rows>> byHolding;
    for (const std::size_t row : listedRows)
        byHolding[HoldingOf(listed[row])].first.push_back(row);
    for (const std::size_t row : savedRows)
        byHolding[HoldingOf(saved[row])].second.push_back(row);
    for (const auto& [holding, rows] : byHolding) {
        const auto& [listedAlike, savedAlike] = rows;
        if (listedAlike.size() == 1 && savedAlike.size() == 1)
            match.savedOfListed[listedAlike.front()] = savedAlike.front();
        else
            match.undecided.insert(match.undecided.end(), savedAlike.begin(), savedAlike.end());
    }
}

} // namespace

bool IsReadExamNumber(std::string_view examNumber)
{
    return !examNumber.empty() && examNumber.find_first_not_of('X') != std::string_view::npos;
}

SavedStudentMatch MatchSavedStudents(std::span<const EssayStudent> listed, std::span<const EssayStudent> saved)
{
    SavedStudentMatch match{std::vector<std::optional<std::size_t>>(listed.size()), {}};
    const std::map<std::string, Rows> savedByNumber = RowsByExamNumber(saved);
    for (const auto& [number, listedRows] : RowsByExamNumber(listed)) {
        const auto found = savedByNumber.find(number);
        if (found == savedByNumber.end())
            continue;
        const Rows& savedRows = found->second;
        if (IsReadExamNumber(number) && listedRows.size() == 1 && savedRows.size() == 1)
            match.savedOfListed[listedRows.front()] = savedRows.front();
        else
            PairByHolding(listed, listedRows, saved, savedRows, match);
    }
    std::ranges::sort(match.undecided);
    return match;
}

} // namespace qmk
