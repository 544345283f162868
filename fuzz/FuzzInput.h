// What the fuzz targets share: a scratch working directory and the input written to a file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

// Moves the process into a directory of its own, once, so relative paths land there. Memory-backed
// where there is one: the writers sync every file they write.
inline void EnterScratchDirectory()
{
    static const bool entered = [] {
        const std::filesystem::path shared = "/dev/shm";
        const auto base = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        const auto dir = base / ("qmk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        static const std::filesystem::path removed = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return true;
    }();
    (void)entered;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input as the file `name` below the scratch directory; returns its path.
inline std::filesystem::path WriteInput(const std::filesystem::path& name, const std::uint8_t* data, std::size_t size)
{
    EnterScratchDirectory();
    if (name.has_parent_path())
        std::filesystem::create_directories(name.parent_path());
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return name;
}

} // namespace fuzz
