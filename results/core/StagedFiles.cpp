// All-or-nothing replacement of a set of files in the working directory.
#include "StagedFiles.h"

#include "ReplacementFile.h"

StagedFiles::~StagedFiles()
{
    std::error_code ignored;
    for (const auto& entry : m_entries)
        std::filesystem::remove(entry.staged, ignored);
}

bool StagedFiles::stage(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path staged = target;
    staged += ".saving";
    std::error_code error;
    // A folder in the target's place would make the final rename fail after other files were replaced.
    const bool targetIsFolder = std::filesystem::is_directory(target, error);
    qmk::ReplacementFile file(staged, target, qmk::NewFileAccess::Ordinary);
    if (targetIsFolder || !file.write(bytes) || !file.finish()) {
        m_failure = FileFailure{target};
        return false;
    }
    m_entries.push_back({target, staged});
    return true;
}

bool StagedFiles::commit()
{
    while (!m_entries.empty()) {
        const Entry entry = m_entries.front();
        std::error_code error;
        std::filesystem::rename(entry.staged, entry.target, error);
        if (error) {
            m_failure = FileFailure{entry.target};
            return false;
        }
        m_entries.erase(m_entries.begin());
    }
    return true;
}
