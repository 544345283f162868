// Access to qmk.ini in the working directory, and the small file utilities every window shares.
#pragma once

#include "SettingsKeys.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

class ProfileFile;

// Reads one value of a settings file in the working directory. An empty default becomes
// "获取" + section + "设置失败"; size 0 means 100, so at most 99 bytes are returned.
std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue, int size);
// Writes one value; the result is not checked by any caller.
void WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);

// The settings file of the working directory, for readers that give their own buffer sizes.
ProfileFile SettingsFile();

// The working directory as the platform reports it (any length).
std::string GetCurrentDir();

// Removes a grade's folder with everything in it, going on past entries it cannot remove. Only a
// folder strictly inside the working directory's data/ or StudentInfo/ is touched, and symbolic
// links are removed, never followed. Returns false when the path was refused.
bool DeleteFolderTree(const std::filesystem::path& path);

// Grade and subject names become folder and file names: the cleaned name, or nothing when the name
// is empty, ".", "null", contains "/", "\\", "..", a control character, or is longer than 12 GBK bytes.
std::optional<std::string> ValidGroupName(std::string_view name);

// Switches the main window back to background picture 1 and repaints it, when the switch is on.
void RefreshBackground();
// The main window registers how it repaints itself.
void SetBackgroundRepaintHook(std::function<void()> repaint);

} // namespace qmk
