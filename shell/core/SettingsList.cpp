// The numbered lists of qmk.ini.
#include "SettingsList.h"

#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <algorithm>

namespace qmk {

std::vector<std::string> ReadSettingsList(const ProfileFile& file, std::string_view section, int keys,
                                          int bufferBytes, ListNames kind)
{
    std::vector<std::string> items;
    for (int key = 1; key <= keys; ++key) {
        std::string value = file.readString(section, std::to_string(key), settings::kNull,
                                            static_cast<std::size_t>(bufferBytes));
        // A missing key and a stored "null" both read as "null" here, so either one counts as a
        // free slot.
        if (value == settings::kNull)
            continue;
        if (kind == ListNames::GroupNames) {
            auto valid = ValidGroupName(value);
            if (!valid)
                continue;
            // The cleaned name replaces the stored one, so a stored " 初一 " comes back as "初一".
            value = std::move(*valid);
        }
        items.push_back(std::move(value));
    }
    return items;
}

void WriteSettingsList(const ProfileFile& file, std::string_view section, const std::vector<std::string>& items)
{
    // Clearing all 25 keys first keeps a shorter list from leaving old entries behind: writing 3
    // items over 5 removes keys 4 and 5.
    for (int key = 1; key <= settings::kListKeys; ++key)
        file.write(section, std::to_string(key), std::nullopt);
    const int count = std::min<int>(static_cast<int>(items.size()), settings::kListKeys);
    for (int i = 0; i < count; ++i)
        file.write(section, std::to_string(i + 1), items[static_cast<std::size_t>(i)]);
}

bool RegisterInSettingsList(const ProfileFile& file, std::string_view section, std::string_view name)
{
    int freeKey = 0;
    for (int key = 1; key <= settings::kListKeys; ++key) {
        const std::string value = file.readString(section, std::to_string(key), settings::kNull, 100);
        if (value == name)
            return true;
        // Only the lowest free key is kept, but the scan goes on so a name at a later key is found
        // rather than stored twice. With key 2 free and the name at key 7, the function returns
        // true without writing.
        if (value == settings::kNull && freeKey == 0)
            freeKey = key;
    }
    return freeKey != 0 && file.write(section, std::to_string(freeKey), name);
}

void RemoveFromSettingsList(const ProfileFile& file, std::string_view section, std::string_view name, int keys)
{
    for (int key = 1; key <= keys; ++key) {
        // Every matching key is deleted, so a name stored at several keys disappears from all of
        // them.
        if (file.readString(section, std::to_string(key), settings::kNull, 100) == name)
            file.write(section, std::to_string(key), std::nullopt);
    }
}

} // namespace qmk
