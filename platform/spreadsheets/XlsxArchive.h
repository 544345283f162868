// The zip container of an .xlsx workbook, opened through libzip once its end records claim no more than a
// workbook's directory.
#pragma once

#include "XlsxArchiveFile.h"

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace qmk {

struct XlsxArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using XlsxArchive = std::unique_ptr<zip_t, XlsxArchiveCloser>;

// The archive, or the reader's error text (spreadsheet_error) when there is none.
struct OpenedXlsxArchive {
    XlsxArchive archive;
    const char* error = nullptr;
};

// Opening reads the whole central directory into memory, and reads it again for every end record found
// in the file's last 64 KB: a 6 MB file with a hundred end records pointing at one directory of 60,000
// entries held libzip for most of a minute, and those 64 KB hold three thousand. So the end records are
// read first, and a file whose records together claim more than kMaxXlsxEntries entries or
// kMaxXlsxDirectoryBytes of directory reads as damaged. A workbook has one end record and a few dozen
// entries, a few thousand with a picture of every student; 65,535 is what a directory counts without its
// zip64 form. The file is opened once, and libzip reads the open file the records were read from
// (XlsxArchiveFile).
inline constexpr std::uint64_t kMaxXlsxEntries = 65535;
inline constexpr std::uint64_t kMaxXlsxDirectoryBytes = 16u << 20;
OpenedXlsxArchive OpenXlsxArchive(const std::filesystem::path& path);
// The same from a file opened before; once handed to libzip, the file is the archive's.
OpenedXlsxArchive OpenXlsxArchive(XlsxArchiveFile& file);

} // namespace qmk
