// Which student of the list a line saved in an earlier session stands for, so scores go back to no one else.
#include "SavedStudentMatch.h"

#include "ExamNumber.h"
#include "SavedExamResults.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace qmk {

namespace {

using Rows = std::vector<std::size_t>;

// Who a row is: its exam number and its name, or without a name its objective total.
using Identity = std::tuple<std::string, std::string, std::string>;

Identity IdentityOf(const EssayStudent& student, int examDigits)
{
    return {ZeroFilledExamNumber(student.examNumber, examDigits), student.name,
            student.name.empty() ? WrittenScore(student.objectiveTotal) : std::string()};
}

std::map<Identity, Rows> RowsByIdentity(std::span<const EssayStudent> students, int examDigits)
{
    std::map<Identity, Rows> rows;
    for (std::size_t row = 0; row < students.size(); ++row)
        rows[IdentityOf(students[row], examDigits)].push_back(row);
    return rows;
}

// Pairs the rows of one identity whose objective total exactly one row of the other side has.
void PairByTotal(std::span<const EssayStudent> listed, const Rows& listedRows, std::span<const EssayStudent> saved,
                 const Rows& savedRows, SavedStudentMatch& match)
{
    std::map<std::string, std::pair<Rows, Rows>> byTotal;
    for (const std::size_t row : listedRows)
        byTotal[WrittenScore(listed[row].objectiveTotal)].first.push_back(row);
    for (const std::size_t row : savedRows)
        byTotal[WrittenScore(saved[row].objectiveTotal)].second.push_back(row);
    for (const auto& [total, rows] : byTotal) {
        const auto& [listedAlike, savedAlike] = rows;
        if (listedAlike.size() == 1 && savedAlike.size() == 1)
            match.savedOfListed[listedAlike.front()] = savedAlike.front();
    }
}

} // namespace

SavedStudentMatch MatchSavedStudents(std::span<const EssayStudent> listed, std::span<const EssayStudent> saved,
                                     int examDigits)
{
    SavedStudentMatch match{std::vector<std::optional<std::size_t>>(listed.size()), {}};
    const std::map<Identity, Rows> savedByIdentity = RowsByIdentity(saved, examDigits);
    std::set<std::string> listedNumbers;
    for (const auto& [identity, listedRows] : RowsByIdentity(listed, examDigits)) {
        listedNumbers.insert(std::get<0>(identity));
        const auto found = savedByIdentity.find(identity);
        if (found == savedByIdentity.end())
            continue;
        const Rows& savedRows = found->second;
        if (listedRows.size() == 1 && savedRows.size() == 1)
            match.savedOfListed[listedRows.front()] = savedRows.front();
        else
            PairByTotal(listed, listedRows, saved, savedRows, match);
    }
    std::vector<bool> paired(saved.size(), false);
    for (const std::optional<std::size_t>& line : match.savedOfListed) {
        if (line)
            paired[*line] = true;
    }
    for (std::size_t line = 0; line < saved.size(); ++line) {
        if (!paired[line] && listedNumbers.contains(ZeroFilledExamNumber(saved[line].examNumber, examDigits)))
            match.undecided.push_back(line);
    }
    return match;
}

} // namespace qmk
