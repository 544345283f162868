// The mark file of a graded sheet: every answer cell read, with its rectangle and its filled flag.
#pragma once

#include "MarkPoint.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// data/<grade>/bmps/<exam number>.qmk, or nothing when the grade or the number makes no file name.
std::optional<std::filesystem::path> MarkFilePath(std::string_view grade, std::string_view examNumber);

// One line "code,option,x1,y1,x2,y2,filled" per entry with a code, in table order. Every line ends in
// the bytes CR CR LF: the file has always been written that way and its readers expect the extra CR.
std::string MarkFileBytes(std::span<const MarkPoint, kMarkTableSize> markTable);

// Writes the mark file beside the sheet picture, replacing one of the same number; false when it
// cannot be written (the picture folder missing included).
bool WriteMarkFile(std::span<const MarkPoint, kMarkTableSize> markTable, std::string_view grade,
                   std::string_view examNumber);
