// Which picture files of a folder the image-folder window lists, and in which order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The format item that lists every picture kind.
inline constexpr std::string_view kAllImageFormats = "全部格式";

// The extensions a format item stands for: "全部格式" gives ".jpg", ".bmp", ".png", ".gif" in this
// order, "jpg", "bmp", "png" or "gif" that one extension, anything else none.
std::vector<std::string> ImageFormatExtensions(std::string_view format);

// Names of the regular files directly in `folder` whose extension is `extension`, ignoring case,
// sorted by name so that the order does not depend on the file system. None for a missing folder.
std::vector<std::string> FindImagesByExtension(const std::filesystem::path& folder, std::string_view extension);

// The names of every extension of the format, one extension after the other.
std::vector<std::string> ListFolderImages(const std::filesystem::path& folder, std::string_view format);
