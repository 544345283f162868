// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title; read also
// in UTF-8 and UTF-16, as editors save them.
#pragma once

#include "EssayRows.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The questions' number, alias and full mark, one line each in list order; no comma after the last field.
std::string TemplateFileBytes(const std::vector<SubjectiveQuestion>& questions);

// One question per line that holds more than spaces and tabs: fields 0-2 as TextRecordReader reads them, split
// at commas, or at tabs where the first line holds tabs and no comma (SavedTextSeparator), a quoted field
// without its quotes, blanks and tabs around each taken off, missing fields empty, further fields ignored.
// The bytes are GBK, UTF-8 or UTF-16 as ReadOutsideText tells, the one decision rosters are read by.
std::vector<SubjectiveQuestion> ParseTemplateFile(std::string_view bytes);

// Far above 50 questions of a two-digit number, a 20-byte alias and a 4-character full mark; a larger
// file is refused once one byte more has been read.
inline constexpr std::size_t kMaxTemplateBytes = 64u << 10;

struct TemplateLoad {
    std::vector<SubjectiveQuestion> questions;
    std::string failure; // why nothing was read; empty otherwise
    std::string notice;  // how a file of an undecided encoding was read, to show with the success
};
// The questions of the file, or none and the failure: it cannot be opened, is larger than
// kMaxTemplateBytes, holds what no encoding reads (a NUL, as UTF-16 without its byte-order mark does, or
// bytes that are no character), a quote that no quote closes, or more questions than a sheet can have:
// never a success over garbled text.
TemplateLoad ReadTemplateFile(const std::filesystem::path& path);

// Replaces the file whole; the failure text, or an empty text once it is written.
std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions);

} // namespace qmk
