// A grade or subject list as the setup pages edit it: sorted when loaded, positional inserts afterwards.
#include "GroupNameList.h"

#include "Settings.h"
#include "SettingsKeys.h"
#include "SettingsList.h"

#include <QString>

#include <algorithm>

namespace qmk {

GroupNameList GroupNameList::Load(const ProfileFile& file, std::string_view section)
{
    // Reads at most settings::kListKeys names, each with a buffer of kNameBufferBytes.
    auto items = ReadSettingsList(file, section, settings::kListKeys, settings::kNameBufferBytes,
                                  ListNames::GroupNames);
    // Code-point order, which puts 初一 before 初二 as a sorted list box shows them.
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        // stable_sort keeps equal names in the order the file stored them.
        return QString::fromStdString(a).compare(QString::fromStdString(b)) < 0;
    });
    return GroupNameList(std::move(items));
}

int GroupNameList::InsertPosition(std::optional<int> selection)
{
    // Example: no selection, index 0 or a negative index gives 0; index 2 gives 3, just below the
    // selected entry.
    if (!selection || *selection <= 0)
        return 0;
    return *selection + 1;
}

AddResult GroupNameList::add(std::string_view typed, std::optional<int> selection, int* insertedAt)
{
    if (typed.empty())
        return AddResult::Empty;
    const auto name = ValidGroupName(typed);
    if (!name)
        return AddResult::InvalidName;
    // Checked after the name, so a full list still reports an empty or invalid name first.
    if (m_items.size() >= static_cast<std::size_t>(settings::kListKeys))
        return AddResult::Full;
    // Clamped so a selection past the end appends: with 3 names and selection 5, position 6
    // becomes 3.
    const int position = std::min(InsertPosition(selection), static_cast<int>(m_items.size()));
    // Stores the name ValidGroupName returned, not the typed text.
    m_items.insert(m_items.begin() + position, *name);
    if (insertedAt)
        *insertedAt = position;
    return AddResult::Added;
}

void GroupNameList::removeAt(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + index);
}

void GroupNameList::save(const ProfileFile& file, std::string_view section) const
{
    WriteSettingsList(file, section, m_items);
}

} // namespace qmk
