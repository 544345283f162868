// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
#pragma once

#include "EssayRows.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The questions' number, alias and full mark, one line each in list order; no comma after the last field.
std::string TemplateFileBytes(const std::vector<SubjectiveQuestion>& questions);

// One question per line, an empty line included: fields 0-2 split at every comma, missing fields empty,
// further fields ignored.
std::vector<SubjectiveQuestion> ParseTemplateFile(std::string_view bytes);

struct TemplateLoad {
    std::vector<SubjectiveQuestion> questions;
    std::string failure; // "没有找到 <path>。" when the file cannot be opened; empty otherwise
};
TemplateLoad ReadTemplateFile(const std::filesystem::path& path);

// Replaces the file whole; the failure text, or an empty text once it is written.
std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions);

} // namespace qmk
