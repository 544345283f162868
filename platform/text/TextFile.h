// Whole-file reads and writes of the program's text files (GBK on disk, CR LF line ends).
#pragma once

#include "ReplacementFile.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The raw bytes of a file, or nothing when it cannot be opened or read. Only a regular file is read,
// opened once without waiting (RegularFile): a pipe or a device in its place is refused at once.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// At most the first `maxBytes` bytes of a file, as ReadFileBytes reads it: a reader of outside files
// reads no more than it can keep, and asks for one byte more to tell a longer file.
std::optional<std::string> ReadFileHead(const std::filesystem::path& path, std::size_t maxBytes);

// A GBK text file as UTF-8 lines (CR LF or LF ends removed), or nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path);

// Splits text at LF, dropping a CR before it; a last line without end is kept, an empty tail is not.
std::vector<std::string> SplitLines(std::string_view text);
// SplitLines one line at a time, for a reader that stops early: takes the first line off a text that
// is not empty.
std::string_view TakeLine(std::string_view& text);

// Splits a line at every separator, without trimming or quotes: two separators in a row give an empty
// field, and a line ending in one gives an empty last field. Only the first `maxFields` fields are
// split off; a reader that keeps no more is not made to hold the rest of the line as fields.
std::vector<std::string> SplitFields(std::string_view line, char separator,
                                     std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// Writes bytes to a temporary file beside the target and renames it over the target, so the target
// is either the old file or the whole new one, with the permissions the old one had. Returns false when
// any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         NewFileAccess access = NewFileAccess::Ordinary);

// UTF-8 lines as GBK text, each line followed by `lineEnd`.
std::string JoinGbkLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

} // namespace qmk
