// Reads an .xls workbook in a short-lived helper process, so a reader fault stays out of the program.
#pragma once

#include "SpreadsheetReader.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace qmk {

// What the helper may spend before it is stopped. A roster workbook is read in milliseconds and a
// few megabytes.
struct XlsReaderLimits {
    std::chrono::milliseconds time{10000};
    std::uint64_t memoryBytes = std::uint64_t{1} << 30;
};

// The helper program: $QMK_XLS_READER when set, else qmk-xls-reader beside the running program.
std::filesystem::path XlsReaderPath();

// Columns 0 .. columns-1 of the first sheet of the workbook at `path` (a compound document), read by
// `helper` and handed back through a pipe. A helper that crashes, exceeds a limit or writes
// anything but a well-formed cell stream gives the damaged-workbook error.
FirstSheet ReadXlsInChild(const std::filesystem::path& helper, const std::filesystem::path& path, int columns,
                          const XlsReaderLimits& limits = {});

} // namespace qmk
