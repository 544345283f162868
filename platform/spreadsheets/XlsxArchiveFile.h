// The file of an .xlsx workbook, opened once and read within the size it had then.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace qmk {

// The workbook's checks read the open file, and libzip reads the same open file, no further than the
// size the checks saw: a file put in its place or grown meanwhile is never read. Only a regular file
// opens (RegularFile): a pipe or a device would keep the reader waiting.
class XlsxArchiveFile {
public:
    explicit XlsxArchiveFile(const std::filesystem::path& path);
    ~XlsxArchiveFile();
    XlsxArchiveFile(const XlsxArchiveFile&) = delete;
    XlsxArchiveFile& operator=(const XlsxArchiveFile&) = delete;

    bool readable() const { return m_file != nullptr; }
    // The size when the file was opened.
    std::uint64_t size() const { return m_size; }

    // `length` bytes at `at`, or nothing when they lie beyond the size or cannot be read.
    std::optional<std::string> read(std::uint64_t at, std::size_t length);

    // The file as libzip's source, which closes it when it is freed; none when libzip cannot take it.
    zip_source_t* toSource(zip_error_t& error);

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_size = 0;
};

} // namespace qmk
