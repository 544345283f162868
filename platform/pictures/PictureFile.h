// A picture file opened for reading: a regular file only, and opened without waiting for anything.
#pragma once

#include <filesystem>
#include <memory>
#include <streambuf>

namespace qmk {

class PictureFile {
public:
    enum class Opening { Opened, Failed, NotARegularFile };

    // Opens `path` without blocking: a named pipe would wait for a writer and a device for its data,
    // on whichever thread asked for the picture. Anything but a regular file is closed again unread.
    explicit PictureFile(const std::filesystem::path& path);

    Opening opening() const { return m_opening; }
    // The file's bytes; only once opened.
    std::streambuf& bytes() { return *m_bytes; }

private:
    Opening m_opening = Opening::Failed;
    std::unique_ptr<std::streambuf> m_bytes;
};

} // namespace qmk
