// The permission bits of files a test wrote, under a umask the test chooses.
#pragma once

#include <sys/stat.h>

#include <filesystem>

// The permission bits of the file, -1 when there is none.
inline int PermissionsOf(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// A umask for the scope of a test, so the modes it expects do not depend on the shell that ran it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};
