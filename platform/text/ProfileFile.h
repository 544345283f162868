// Settings files of the [section] / key=value kind, read and written with the rules of the
// classic private-profile functions the stored files were made with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// Every call reads the file anew, and every write rewrites it, so two windows never see stale values.
//  - section and key names compare without regard to ASCII case, blanks around names and values ignored;
//  - of several sections with one name only the first is read and written;
//  - a missing file, section or key gives the caller's default; a key present with an empty value gives "";
//  - a value is cut to the caller's buffer size minus one, counted in GBK bytes, never inside a character;
//  - a write creates the file and the section, replaces the value in place and keeps every other line
//    byte for byte;
//  - a write without a value (nullopt) deletes the key; an empty text is stored as "key=".
class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue,
                           std::size_t bufferSize) const;
    // Leading sign and digits of the value, 0 when there are none; the default when the key is missing.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Returns false when the file could not be written.
    bool write(std::string_view section, std::string_view key, std::optional<std::string_view> value) const;

private:
    std::optional<std::string> findValue(std::string_view section, std::string_view key) const;

    std::filesystem::path m_path;
};

} // namespace qmk
