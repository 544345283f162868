// The numbered lists of qmk.ini ([GradeList], [SubjectList], [GradeStudentInfoIn], [CardTypeList]).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

class ProfileFile;

enum class ListNames {
    Any,         // sheet-type display names: taken as stored
    GroupNames,  // grade and subject names: a stored name that could not be a folder name is skipped
};

// The values of keys "1".."keys" in order, skipping free slots ("null") and, for group names, names
// that could not be a folder name. Each value is read with the given buffer size in GBK bytes.
std::vector<std::string> ReadSettingsList(const ProfileFile& file, std::string_view section, int keys,
                                          int bufferBytes, ListNames kind);

// Deletes keys "1".."25" and writes the items as keys "1".."n" (at most 25).
void WriteSettingsList(const ProfileFile& file, std::string_view section, const std::vector<std::string>& items);

// Stores the name at the first free key among "1".."25" unless one of them already holds it.
// Returns false when the name is not there and no key is free, or the file cannot be written.
bool RegisterInSettingsList(const ProfileFile& file, std::string_view section, std::string_view name);

// Deletes every key among "1".."keys" that holds the name.
void RemoveFromSettingsList(const ProfileFile& file, std::string_view section, std::string_view name, int keys);

} // namespace qmk
