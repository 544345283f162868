// The file of an .xlsx workbook, opened once and read within the size it had then.
#include "XlsxArchiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmk {

XlsxArchiveFile::XlsxArchiveFile(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        m_file = ::fdopen(descriptor, "rb");
    if (!m_file && descriptor >= 0)
        ::close(descriptor);
    m_size = m_file ? static_cast<std::uint64_t>(status.st_size) : 0;
}

XlsxArchiveFile::~XlsxArchiveFile()
{
    if (m_file)
        std::fclose(m_file);
}

std::optional<std::string> XlsxArchiveFile::read(std::uint64_t at, std::size_t length)
{
    if (at > m_size || length > m_size - at || ::fseeko(m_file, static_cast<off_t>(at), SEEK_SET) != 0)
        return std::nullopt;
    std::string bytes(length, '\0');
    if (std::fread(bytes.data(), 1, length, m_file) != length)
        return std::nullopt;
    return bytes;
}

zip_source_t* XlsxArchiveFile::toSource(zip_error_t& error)
{
    zip_source_t* source = zip_source_filep_create(m_file, 0, static_cast<zip_int64_t>(m_size), &error);
    if (source)
        m_file = nullptr;
    return source;
}

} // namespace qmk
