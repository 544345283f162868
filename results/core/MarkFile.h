// The mark file of a graded sheet: every answer cell read, with its rectangle and its filled flag.
#pragma once

#include "MarkPoint.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// One line of a mark file: an answer cell of the sheet, in pixels of its sheet picture.
struct CorrectionMark {
    int nCode = 0;  // question * 10 + option; 0 marks an empty record
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int nOption = 0;  // 1..8 name the letters A..H
    bool bFilled = false;
};

// A sheet's cells in the order of its mark file.
using CorrectionMarks = std::vector<CorrectionMark>;

// A reader takes at most this many lines of a mark file; the cells of later lines do not exist for it.
inline constexpr int kMarkFileLinesRead = 800;
// Nor do the bytes past this many: the written lines take under 90 bytes, so these hold the lines read
// three times over, and a file of any size costs no more.
inline constexpr std::size_t kMarkFileBytesRead = 256 << 10;

// data/<grade>/bmps/<exam number>.qmk, or nothing when the grade or the number makes no file name.
std::optional<std::filesystem::path> MarkFilePath(std::string_view grade, std::string_view examNumber);

// The entries of a mark table that have a code, in table order, as the sheet's mark file holds them.
CorrectionMarks MarksOfTable(std::span<const MarkPoint, kMarkTableSize> markTable);

// One line "code,option,x1,y1,x2,y2,filled" per entry with a code, in table order. Every line ends in
// the bytes CR CR LF: the file has always been written that way and its readers expect the extra CR.
std::string MarkFileBytes(std::span<const MarkPoint, kMarkTableSize> markTable);

// Writes the mark file beside the sheet picture, replacing one of the same number; false when it
// cannot be written (the picture folder missing included).
bool WriteMarkFile(std::span<const MarkPoint, kMarkTableSize> markTable, std::string_view grade,
                   std::string_view examNumber);

// One record per line, the first kMarkFileLinesRead lines. Each field is read the C library's atoi way,
// so the CR that ends every line is harmless and a missing or non-numeric field reads as 0.
CorrectionMarks ParseMarkFile(std::string_view bytes);
// The sheet's mark file, its first kMarkFileBytesRead bytes, or nothing when it cannot be opened.
std::optional<CorrectionMarks> ReadMarkFile(const std::filesystem::path& path);

} // namespace qmk
