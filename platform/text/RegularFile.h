// A file opened for reading only when it is a regular file, and opened without waiting for anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qmk {

// Opening a named pipe waits for a writer and a device for its data, on whichever thread asked. The open
// does not wait, and anything but a regular file is closed again unread; reads from a regular file never
// wait, whatever the open said.
class RegularFile {
public:
    enum class Opening { Opened, Missing, Failed, NotARegularFile };

    explicit RegularFile(const std::filesystem::path& path);
    // Closes the file unless it was handed over.
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    Opening opening() const { return m_opening; }
    // The size when the file was opened; 0 unless opened.
    std::uint64_t size() const { return m_size; }
    // The next bytes of the file, at most `maxBytes`: fewer where it ends. Nothing unless opened, or
    // when a read fails.
    std::optional<std::string> read(std::size_t maxBytes);
    // The open file's descriptor, handed over to the caller, who closes it; -1 unless opened.
    int release();

private:
    int m_descriptor = -1;
    Opening m_opening = Opening::Failed;
    std::uint64_t m_size = 0;
};

} // namespace qmk
