// A fresh, empty working directory for one test; the previous one is restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

// Changes the whole process's current directory for its lifetime, so relative paths in the test
// land in the fresh folder; instances nest only if they are destroyed in the reverse order of
// their making.
class ScopedWorkDir {
public:
    ScopedWorkDir() : m_previous(std::filesystem::current_path())
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "qmk";
        // Parameterised tests have a slash in their suite and test names, as in
        // "Table/ScaleRectTest", which would otherwise make a nested path.
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        // The process id keeps test processes that run at once apart, and clearing first removes
        // whatever a run that ended early left behind.
        m_path = std::filesystem::temp_directory_path() / ("qmk-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    ~ScopedWorkDir()
    {
        // The folder is left before it is removed, and the error-code overload keeps a failed
        // removal from throwing out of the destructor.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes a file below the directory (folders created), bytes as given.
    void write(const std::filesystem::path& relative, std::string_view bytes) const
    {
        const auto target = m_path / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
