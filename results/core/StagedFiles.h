// Several files replaced together: each is written beside its target first, then all are renamed.
#pragma once

#include "FileFailure.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// Readers must never see files of two different saves side by side. Staging writes every new file
// completely under a temporary name; only when all of them are on disk does commit() rename them over
// their targets, so a failure while writing leaves every target as it was. Each file replaced keeps its
// permissions.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    // Staged files that were not committed are removed.
    ~StagedFiles();

    // Writes the bytes beside `target`; false, with failure() set, when that is not possible (the
    // folder is missing, the target is a folder, the disk is full...).
    bool stage(const std::filesystem::path& target, std::string_view bytes);
    // Renames every staged file over its target, in staging order; false at the first that fails.
    bool commit();

    const std::optional<FileFailure>& failure() const { return m_failure; }

private:
    struct Entry {
        std::filesystem::path target;
        std::filesystem::path staged;
    };

    std::vector<Entry> m_entries;
    std::optional<FileFailure> m_failure;
};
