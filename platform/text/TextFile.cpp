// Whole-file reads and writes of the program's text files.
#include "TextFile.h"

#include "Gbk.h"
#include "RegularFile.h"

#include <algorithm>

namespace qmk {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    // The largest size means no limit: the read stops where the file ends.
    return ReadFileHead(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadFileHead(const std::filesystem::path& path, std::size_t maxBytes)
{
    // The temporary closes the descriptor when the statement ends; a missing or non-regular file
    // gives nothing, because read() refuses when nothing was opened.
    return RegularFile(path).read(maxBytes);
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    // Each TakeLine removes at least one byte, so the loop ends; "a\n\n" gives "a" and "", while
    // "a\n" gives only "a".
    while (!text.empty())
        lines.emplace_back(TakeLine(text));
    return lines;
}

std::string_view TakeLine(std::string_view& text)
{
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Without an LF the whole text is the line and the text is left empty, not cut past its end.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Every CR before the end is dropped, so "a\r\r\n" gives "a".
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::vector<std::string> SplitFields(std::string_view line, char separator, std::size_t maxFields)
{
    std::vector<std::string> fields;
    const auto separators = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator));
    fields.reserve(std::min(separators + 1, maxFields));
    while (fields.size() < maxFields) {
        const std::size_t at = line.find(separator);
        // Without a separator the rest of the line is the last field; with maxFields 2, "a,,b"
        // gives "a" and "", and "b" is never split off.
        fields.emplace_back(line.substr(0, at));
        if (at == std::string_view::npos)
            break;
        line.remove_prefix(at + 1);
    }
    return fields;
}

std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    // The bytes are decoded first, so the lines are split on UTF-8 text.
    return SplitLines(FromGbk(*bytes));
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, NewFileAccess access)
{
    std::filesystem::path temp = path;
    // The temporary file sits in the same directory, so the rename stays on one file system.
    temp += ".tmp";
    ReplacementFile file(temp, path, access);
    // When the write fails, replaceTarget is not called and the destructor removes the temporary
    // file; a file that could not be created fails the write.
    return file.write(bytes) && file.replaceTarget();
}

std::string JoinGbkLines(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += lineEnd;
    }
    // Line ends are converted with the lines, in one pass over the joined text.
    return ToGbk(text);
}

} // namespace qmk
