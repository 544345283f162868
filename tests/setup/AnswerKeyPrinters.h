// Readable test output for answer-key values.
#pragma once

#include "AnswerKeyItem.h"
#include "AnswerKeyRow.h"

#include <ostream>

namespace qmk {

// gtest uses this through argument-dependent lookup when an item comparison fails; the judge mode
// is quoted so that an empty mode still shows as ''.
inline void PrintTo(const AnswerKeyItem& item, std::ostream* out)
{
    *out << "{" << item.itemNo << " " << item.questionType << " " << item.score << " " << item.answer << " '"
         << item.judgeMode << "' " << item.partialScore << "}";
}

inline void PrintTo(const AnswerKeyRow& row, std::ostream* out)
{
    *out << "{";
    // Each cell is quoted, so empty cells and cells with spaces stay visible in the printed row.
    for (const auto& cell : row.cells())
        *out << "'" << cell << "' ";
    *out << "}";
}

} // namespace qmk
