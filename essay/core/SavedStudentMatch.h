// Which student of the list a line saved in an earlier session stands for, so scores go back to no one else.
#pragma once

#include "EssayRows.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace qmk {

struct SavedStudentMatch {
    std::vector<std::optional<std::size_t>> savedOfListed;  // per listed student, the saved line it is
    // The saved lines of an exam number some listed student has, that no listed student is for certain:
    // given to no one, in file order.
    std::vector<std::size_t> undecided;
};

// Pairs listed students and saved lines one to one. A saved line is a listed student's only where both
// have the same exam number and the same name, or, where neither has a name (忽略考号's "XXXX", a number
// of no roster line), the same objective total; one exam number with another name is another student.
// Where several rows of either side are the same so, a listed student and a saved line pair only when
// their objective totals tell them apart. Numbers compare at the exam's `examDigits` (a spreadsheet that
// saved the file again gives "0260" back as "260"), totals as the program writes them ("10" is "10.0").
SavedStudentMatch MatchSavedStudents(std::span<const EssayStudent> listed, std::span<const EssayStudent> saved,
                                     int examDigits);

} // namespace qmk
