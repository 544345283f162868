// A picture file opened for reading: a regular file only, and opened without waiting for anything.
#include "PictureFile.h"

#include <ext/stdio_filebuf.h>

namespace qmk {

PictureFile::PictureFile(const std::filesystem::path& path)
{
    RegularFile file(path);
    m_opening = file.opening();
    // The file buffer owns the descriptor from here, and closes it.
    if (m_opening == Opening::Opened)
        m_bytes = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(file.release(), std::ios::in | std::ios::binary);
}

} // namespace qmk
