// A grade or subject list as the setup pages edit it: sorted when loaded, positional inserts afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

class ProfileFile;

enum class AddResult { Added, Empty, InvalidName, Full };

class GroupNameList {
public:
    explicit GroupNameList(std::vector<std::string> items = {}) : m_items(std::move(items)) {}

    // The names stored under keys "1".."25" of the section, sorted by code point; names that could
    // not be a folder name are left out.
    static GroupNameList Load(const ProfileFile& file, std::string_view section);

    const std::vector<std::string>& items() const { return m_items; }

    // Where a new name goes: the top with no selection or the first entry selected, else right after
    // the selected entry.
    static int InsertPosition(std::optional<int> selection);

    // Inserts the typed name (blanks around it dropped) at InsertPosition unless it is empty, could
    // not be a folder name, or the list already holds as many names as the file has keys.
    AddResult add(std::string_view typed, std::optional<int> selection, int* insertedAt = nullptr);
    void removeAt(int index);

    // Replaces keys "1".."25" of the section with the names in display order.
    void save(const ProfileFile& file, std::string_view section) const;

private:
    std::vector<std::string> m_items;
};

} // namespace qmk
