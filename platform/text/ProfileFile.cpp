// Reader and writer of [section] / key=value settings files in GBK with CR LF line ends.
#include "ProfileFile.h"

#include "CNumbers.h"
#include "Gbk.h"
#include "TextFile.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace qmk {
namespace {

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

bool KeyLineMatches(std::string_view line, std::string_view key)
{
    const auto equals = line.find('=');
    return equals != std::string_view::npos && SameName(Trim(line.substr(0, equals)), key);
}

// Lines in memory are UTF-8; the file is read and written as GBK.
std::vector<std::string> LoadLines(const std::filesystem::path& path)
{
    auto lines = ReadGbkLines(path);
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

// The file's lines as they are stored, for a write that must give back untouched lines byte for byte:
// a round trip through UTF-8 would turn bytes that are not GBK into "?".
std::vector<std::string> LoadStoredLines(const std::filesystem::path& path)
{
    const auto bytes = ReadFileBytes(path);
    return bytes ? SplitLines(*bytes) : std::vector<std::string>{};
}

std::string JoinStoredLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text.append(line).append("\r\n");
    return text;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

std::optional<std::string> ProfileFile::findValue(std::string_view section, std::string_view key) const
{
    // Only the first section of the name counts, as for writes: a later one of the same name is never
    // written, so reading it would bring back keys that were deleted or replaced.
    bool inSection = false;
    for (const auto& line : LoadLines(m_path)) {
        if (auto name = SectionName(line)) {
            if (inSection)
                break;
            inSection = SameName(*name, section);
            continue;
        }
        if (inSection && KeyLineMatches(line, key))
            return std::string(Trim(std::string_view(line).substr(line.find('=') + 1)));
    }
    return std::nullopt;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const
{
    const auto value = findValue(section, key);
    const std::string_view text = value ? std::string_view(*value) : defaultValue;
    return bufferSize == 0 ? std::string() : TruncateToGbkBytes(text, bufferSize - 1);
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto value = findValue(section, key);
    return value ? LeadingInteger(*value) : defaultValue;
}

bool ProfileFile::write(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) const
{
    // GBK lines as stored; names are matched on their decoded text.
    std::vector<std::string> lines = LoadStoredLines(m_path);
    const std::string newLine = value ? ToGbk(std::string(key) + "=" + std::string(*value)) : std::string();

    // Locate the section and, inside it, the key.
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t sectionEnd = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = FromGbk(lines[i]);
        if (auto name = SectionName(line)) {
            if (sectionLine) {
                sectionEnd = i;
                break;
            }
            if (SameName(*name, section))
                sectionLine = i;
            continue;
        }
        if (sectionLine && !keyLine && KeyLineMatches(line, key))
            keyLine = i;
    }

    if (keyLine) {
        if (value)
            lines[*keyLine] = newLine;
        else
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*keyLine));
    } else if (!value) {
        return true; // nothing to delete
    } else if (sectionLine) {
        // After the section's last non-blank line.
        std::size_t insertAt = sectionEnd;
        while (insertAt > *sectionLine + 1 && Trim(lines[insertAt - 1]).empty())
            --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
    } else {
        lines.push_back(ToGbk("[" + std::string(section) + "]"));
        lines.push_back(newLine);
    }
    return WriteFileAtomically(m_path, JoinStoredLines(lines));
}

} // namespace qmk
