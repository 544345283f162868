// A file opened for reading only when it is a regular file, and opened without waiting for anything.
#include "RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmk {

RegularFile::RegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps the open of a named pipe or device from waiting on this thread, and
    // O_CLOEXEC keeps the descriptor out of any child process.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        // A path with a part that is not a directory also counts as missing; any other error, such
        // as a refused permission, is Failed.
        m_opening = errno == ENOENT || errno == ENOTDIR ? Opening::Missing : Opening::Failed;
        return;
    }
    struct stat status {};
    // The type is checked on the descriptor already open, not the path, so it is the opened file
    // that must be regular.
    const bool described = ::fstat(descriptor, &status) == 0;
    if (!described || !S_ISREG(status.st_mode)) {
        m_opening = described ? Opening::NotARegularFile : Opening::Failed;
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
    m_opening = Opening::Opened;
    m_size = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<std::string> RegularFile::read(std::size_t maxBytes)
{
    if (m_descriptor < 0)
        return std::nullopt;
    std::string bytes;
    // Reserves no more than the caller allows; with no limit this is the size seen at the open.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(m_size, maxBytes)));
    std::array<char, 1 << 16> chunk;
    while (bytes.size() < maxBytes) {
        // Reads in 64 KiB pieces and keeps going past the recorded size until the file ends,
        // retrying a read cut short by a signal.
        const ssize_t got = ::read(m_descriptor, chunk.data(), std::min(chunk.size(), maxBytes - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

int RegularFile::release()
{
    const int descriptor = m_descriptor;
    // After this the destructor no longer closes the descriptor.
    m_descriptor = -1;
    return descriptor;
}

} // namespace qmk
