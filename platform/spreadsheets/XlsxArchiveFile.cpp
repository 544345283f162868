// The file of an .xlsx workbook, opened once and read within the size it had then.
#include "XlsxArchiveFile.h"

#include "RegularFile.h"

#include <unistd.h>

namespace qmk {

// Only a descriptor that RegularFile actually opened is taken over. m_size is set only once the
// stream exists, so any failure leaves readable() false and size 0.
XlsxArchiveFile::XlsxArchiveFile(const std::filesystem::path& path)
{
    RegularFile file(path);
    if (file.opening() != RegularFile::Opening::Opened)
        return;
    const int descriptor = file.release();
    m_file = ::fdopen(descriptor, "rb");
    if (!m_file) {
        ::close(descriptor);
        return;
    }
    m_size = file.size();
}

XlsxArchiveFile::~XlsxArchiveFile()
{
    if (m_file)
        std::fclose(m_file);
}

std::optional<std::string> XlsxArchiveFile::read(std::uint64_t at, std::size_t length)
{
    // Comparing length with m_size - at, rather than adding, keeps at + length from overflowing.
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
    // libzip now owns the stream and closes it; clearing m_file stops the destructor closing it
    // twice. On failure the file stays with this object.
    if (source)
        m_file = nullptr;
    return source;
}

} // namespace qmk
