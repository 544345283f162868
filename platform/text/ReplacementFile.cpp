// A file written beside the one it replaces, with the permissions of the file it replaces.
#include "ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qmk {
namespace {

// The permission bits of the regular file at `path` (the file a link leads to), -1 when there is none.
int PermissionsOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<int>(status.st_mode & 0777);
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path file, std::filesystem::path target, NewFileAccess access)
    : m_file(std::move(file)), m_target(std::move(target)), m_targetMode(PermissionsOf(m_target))
{
    // Until finish() the owner may always write the file, and the umask may take bits from others.
    mode_t mode = access == NewFileAccess::OwnerOnly ? 0600 : 0666;
    if (m_targetMode >= 0)
        mode = static_cast<mode_t>(m_targetMode) | S_IRUSR | S_IWUSR;
    ::unlink(m_file.c_str());
    m_descriptor = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ReplacementFile::~ReplacementFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        ::unlink(m_file.c_str());
    }
}

bool ReplacementFile::write(std::string_view bytes)
{
    while (isOpen() && !bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return isOpen();
}

bool ReplacementFile::finish()
{
    if (m_finished)
        return true;
    if (!isOpen())
        return false;
    const bool synced = ::fsync(m_descriptor) == 0;
    const bool permitted = m_targetMode < 0 || ::fchmod(m_descriptor, static_cast<mode_t>(m_targetMode)) == 0;
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    m_finished = synced && permitted && closed;
    if (!m_finished)
        ::unlink(m_file.c_str());
    return m_finished;
}

bool ReplacementFile::replaceTarget()
{
    if (!finish())
        return false;
    if (::rename(m_file.c_str(), m_target.c_str()) == 0)
        return true;
    ::unlink(m_file.c_str());
    return false;
}

} // namespace qmk
