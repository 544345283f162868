// A picture file opened for reading: a regular file only, and opened without waiting for anything.
#pragma once

#include "RegularFile.h"

#include <filesystem>
#include <memory>
#include <streambuf>

namespace qmk {

class PictureFile {
public:
    using Opening = RegularFile::Opening;

    // The picture is asked for on a window's thread or a worker's, neither of which may wait on a pipe
    // or a device put in its place (RegularFile).
    explicit PictureFile(const std::filesystem::path& path);

    Opening opening() const { return m_opening; }
    // The file's bytes; only once opened.
    std::streambuf& bytes() { return *m_bytes; }

private:
    Opening m_opening = Opening::Failed;
    std::unique_ptr<std::streambuf> m_bytes;
};

} // namespace qmk
