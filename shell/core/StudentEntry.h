// One student of a grade's roster, and the longest fields a roster takes.
#pragma once

#include <cstddef>
#include <string>

struct StudentEntry {
    std::string strCode;  // exam number
    std::string strName;
    std::string strClass;
};

namespace qmk {

// In GBK bytes. Exam numbers are read from sheets with at most 15 digits, so a longer one could never
// match; a class longer than 32 bytes is a pasted paragraph. Names are as long as every file that
// carries one holds (result.csv and the backup take rows of 16 KB).
inline constexpr std::size_t kMaxExamNumberBytes = 15;
inline constexpr std::size_t kMaxNameBytes = 2048;
inline constexpr std::size_t kMaxClassBytes = 32;

} // namespace qmk
