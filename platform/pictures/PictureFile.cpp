// A picture file opened for reading: a regular file only, and opened without waiting for anything.
#include "PictureFile.h"

#include <ext/stdio_filebuf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmk {

PictureFile::PictureFile(const std::filesystem::path& path)
{
    // Reads from a regular file never wait, whatever O_NONBLOCK says; only the open needs it.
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
    // The file buffer owns the descriptor from here, and closes it.
    m_bytes = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor, std::ios::in | std::ios::binary);
    m_opening = Opening::Opened;
}

} // namespace qmk
