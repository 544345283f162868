// A file written beside the one it replaces, with the permissions of the file it replaces.
#pragma once

#include <filesystem>
#include <string_view>

namespace qmk {

// Who may read a file the program writes where there was none.
enum class NewFileAccess {
    Ordinary,  // whoever the umask lets, as for any file a program creates
    OwnerOnly, // its owner alone: files that hold secrets
};

// The new content of `target`, written to `file` before `file` is renamed over `target`. The file is
// created afresh (a stale one left by an interrupted save is removed first), never readable by anyone
// who cannot read `target`, and finish() gives it the permission bits `target` has, so that the rename
// changes no one's access. Without a target the file gets what `access` says.
class ReplacementFile {
public:
    ReplacementFile(std::filesystem::path file, std::filesystem::path target, NewFileAccess access);
    // Removes the file unless it was finished.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when the file could not be created.
    bool isOpen() const { return m_descriptor >= 0; }

    // Appends the bytes; false when they could not all be written.
    bool write(std::string_view bytes);
    // Flushes the file to the disk, with what was written to it by name, sets its permissions and
    // closes it. False when any step fails.
    bool finish();
    // Finishes the file and renames it over the target. False when any step fails; the file is then
    // removed and the target is as it was.
    bool replaceTarget();

private:
    std::filesystem::path m_file;
    std::filesystem::path m_target;
    int m_descriptor = -1;
    int m_targetMode = -1; // the permission bits of the replaced file, -1 when there is none
    bool m_finished = false;
};

} // namespace qmk
