// Names for a file kept beside others of its kind: the first of "<stem>.csv", "<stem>_2.csv", ... not taken.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qmk {

// The first of folder/<stem><extension>, folder/<stem>_2<extension>, folder/<stem>_3<extension>, ... that
// does not exist, so that a file kept there never replaces one kept before.
std::filesystem::path FirstFreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                        const std::string& extension);

// The last of folder/<stem><extension>, folder/<stem>_2<extension>, ... that exists, before the first free
// one; nothing when the first is free.
std::optional<std::filesystem::path> LastTakenFileName(const std::filesystem::path& folder, const std::string& stem,
                                                       const std::string& extension);

} // namespace qmk
