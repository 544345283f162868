// The exam-wide settings of the settings menu: each change sets the application member and its key.
#include "ExamSettings.h"

#include "ProfileFile.h"
#include "QMKApp.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <string>

namespace qmk {

namespace {

// Size of the read buffer for the background switch; the text read is then compared whole against
// settings::kTrue.
constexpr std::size_t kBackgroundBufferBytes = 12;

// Each Apply function writes through this, so the application member and its key in the settings
// file change together.
void Store(const settings::Key& key, std::string_view value)
{
    SettingsFile().write(key.section, key.key, value);
}

} // namespace

void ApplyAutoBackupNum(CQMKApp& app, int interval)
{
    app.SetAutoBackupNum(interval);
    app.m_bBackGroundChange = true;
    // Stores the member after SetAutoBackupNum rather than the argument, so the key holds the
    // interval the application kept.
    Store(settings::AutoBackupNum, std::to_string(app.m_nAutoBackupNum));
}

void ApplyCodeNum(CQMKApp& app, int digits)
{
    app.m_nCodeNum = digits;
    Store(settings::CodeNum, std::to_string(digits));
}

void ApplyBackgroundChange(CQMKApp& app, bool on)
{
    app.m_bBackGroundChange = on;
    Store(settings::BackGroundChange, on ? settings::kTrue : settings::kFalse);
}

bool StoredBackgroundChange()
{
    // A missing key reads as settings::kNull, and the switch is on only when the whole text read
    // equals settings::kTrue.
    return SettingsFile().readString(settings::BackGroundChange.section, settings::BackGroundChange.key,
                                     settings::kNull, kBackgroundBufferBytes)
        == settings::kTrue;
}

} // namespace qmk
