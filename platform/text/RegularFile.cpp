// A file opened for reading only when it is a regular file, and opened without waiting for anything.
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmk {

RegularFile::RegularFile(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat status {};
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

int RegularFile::release()
{
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

} // namespace qmk
