// Whole-file reads and writes of the program's text files.
#include "TextFile.h"

#include "Gbk.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qmk {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload keeps this from throwing: a missing path or a directory gives none
    // before any stream is opened.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a read error fails; an empty file gives an empty string.
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Every trailing '\r' is dropped, so "a\r\r\nb" gives "a" and "b".
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
        start = last ? text.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    // There is one field more than separators: "a,,b" gives "a", "" and "b", and an empty line
    // gives one empty field.
    fields.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1);
    for (;;) {
        const std::size_t at = line.find(separator);
        fields.emplace_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return fields;
        line.remove_prefix(at + 1);
    }
}

std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    // The text goes through FromGbk before it is split.
    return SplitLines(FromGbk(*bytes));
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, NewFileAccess access)
{
    std::filesystem::path temp = path;
    temp += ".tmp";
    ReplacementFile file(temp, path, access);
    // The && means replaceTarget runs only if the whole write to path plus ".tmp" succeeded.
    return file.write(bytes) && file.replaceTarget();
}

std::string JoinGbkLines(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        // Every line, the last included, ends with lineEnd, and ToGbk runs once on the joined
        // text.
        text += lineEnd;
    }
    return ToGbk(text);
}

} // namespace qmk
