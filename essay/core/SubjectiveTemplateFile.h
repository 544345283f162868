// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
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

// One question per line that holds more than spaces and tabs: fields 0-2 split at every comma, missing
// fields empty, further fields ignored.
std::vector<SubjectiveQuestion> ParseTemplateFile(std::string_view bytes);

// Far above 50 questions of a two-digit number, a 20-byte alias and a 4-character full mark; a larger
// file is refused once one byte more has been read.
inline constexpr std::size_t kMaxTemplateBytes = 64u << 10;

struct TemplateLoad {
    std::vector<SubjectiveQuestion> questions;
    std::string failure; // why nothing was read; empty otherwise
};
// The questions of the file, or none and the failure: it cannot be opened, is larger than
// kMaxTemplateBytes or holds more questions than a sheet can have.
TemplateLoad ReadTemplateFile(const std::filesystem::path& path);

// Replaces the file whole; the failure text, or an empty text once it is written.
std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions);

} // namespace qmk
