// Which student of the list a line saved in an earlier session stands for, so scores go back to no one else.
#pragma once

#include "EssayRows.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qmk {

// An exam number read off a sheet tells a student apart; one of 忽略考号 ("XXXX"), one with no digit read
// ("X" for every column) or an empty one does not.
bool IsReadExamNumber(std::string_view examNumber);

struct SavedStudentMatch {
    std::vector<std::optional<std::size_t>> savedOfListed;  // per listed student, the saved line it is
    // The saved lines of an exam number some listed student has, that no listed student is for certain:
    // given to no one, in file order.
    std::vector<std::size_t> undecided;
};

// Pairs listed students and saved lines one to one. A read exam number that one listed student and one
// saved line hold pairs them, whatever else changed (a corrected objective total). Among the rest of an
// exam number (no number read, or one that several rows share) a listed student and a saved line pair
// only when their number, name, class and objective total are the same and no other row of either side
// holds all four. Numbers compare as a spreadsheet gives them back: "0260" as "260", "10.0" as "10".
SavedStudentMatch MatchSavedStudents(std::span<const EssayStudent> listed, std::span<const EssayStudent> saved);

} // namespace qmk
