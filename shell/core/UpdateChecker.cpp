// The check for a newer version of the program, with the network, the questions and the updater injected.
#include "UpdateChecker.h"

#include "ProfileFile.h"
#include "Settings.h"
#include "TextFile.h"

#include <optional>

namespace qmk {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVersionIni = "version.ini";
constexpr std::string_view kReleaseNotes = "updateinfo.txt";
constexpr std::string_view kUnknown = "获取信息失败";
constexpr std::size_t kVersionBufferBytes = 20;
// Room for the whole software name: a 20-byte buffer would cut "Tavrin摄像头阅卷系统" (20 GBK bytes).
constexpr std::size_t kSoftNameBufferBytes = 64;

// The version file configured for the software name; empty when there is none. The name becomes a
// file in the working directory, so anything but a plain file name counts as none.
std::string VersionFileFor(const std::string& softName)
{
    std::string fallback;
    for (const auto& known : settings::kDefaultVersionFiles) {
        if (known.softName == softName)
            fallback = known.versionFile;
    }
    const std::string name = SettingsFile().readString(settings::UpdateVersionFile, softName, fallback,
                                                       settings::kUpdateTextBufferBytes);
    const bool plain = name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    return plain ? name : std::string();
}

std::string SettingOrDefault(const settings::Key& key, std::string_view fallback)
{
    return SettingsFile().readString(key.section, key.key, fallback, settings::kUpdateTextBufferBytes);
}

// The location names a folder; the files of an update lie in it.
std::string AddressOf(std::string location, std::string_view file)
{
    if (!location.empty() && location.back() != '/')
        location += '/';
    return location + std::string(file);
}

fs::path UpdaterPath()
{
    const fs::path program = SettingOrDefault(settings::UpdaterProgram, settings::kDefaultUpdaterProgram);
    return program.is_absolute() ? program : fs::current_path() / program;
}

// The non-empty lines of the notes, each followed by CR LF; nothing when the file cannot be read.
std::optional<std::string> ReleaseNotes(const fs::path& file)
{
    const auto lines = ReadGbkLines(file);
    if (!lines)
        return std::nullopt;
    std::string notes;
    for (const std::string& line : *lines) {
        if (!line.empty())
            notes += line + "\r\n";
    }
    return notes;
}

} // namespace

InstalledVersion ReadInstalledVersion()
{
    const ProfileFile file(fs::current_path() / kVersionIni);
    return {file.readString("softname", "softname", kUnknown, kSoftNameBufferBytes),
            file.readString("version", "version", kUnknown, kVersionBufferBytes)};
}

UpdateChecker::UpdateChecker(Services services) : m_services(std::move(services)) {}

void UpdateChecker::check(const std::string& softName, const std::string& installedVersion) const
{
    const std::string versionFile = VersionFileFor(softName);
    if (versionFile.empty())
        return;
    const std::string location = SettingOrDefault(settings::UpdateLocation, settings::kDefaultUpdateLocation);
    const fs::path downloaded = fs::current_path() / versionFile;
    if (!m_services.download(AddressOf(location, versionFile), downloaded)) {
        m_services.tell("网络链接失败");
        return;
    }
    // A file without the version key is not an answer from the update location (an error page, a
    // captive portal): the check failed, there is nothing to offer.
    const std::string newest = ProfileFile(downloaded).readString("version", "version", "", kVersionBufferBytes);
    if (newest.empty()) {
        m_services.tell("网络链接失败");
        return;
    }
    if (newest == installedVersion) {
        m_services.tell(newest + "已经为最新版本，无需升级。");
        return;
    }
    offerUpdate(location, newest);
}

void UpdateChecker::offerUpdate(const std::string& location, const std::string& newest) const
{
    if (!m_services.confirm("最新版本为：" + newest + ",点击确定开始升级。注意：软件主程序将会关闭，本次阅卷信息将会丢失。"))
        return;
    const fs::path notesFile = fs::current_path() / kReleaseNotes;
    const auto notes = m_services.download(AddressOf(location, kReleaseNotes), notesFile) ? ReleaseNotes(notesFile)
                                                                                            : std::nullopt;
    if (notes)
        m_services.showNotes(*notes);
    else
        m_services.tell("下载更新信息失败");

    const fs::path updater = UpdaterPath();
    if (!m_services.launch(updater)) {
        m_services.tell("无法启动升级程序" + updater.string() + "，请稍后重试或手动安装新版本。");
        return;
    }
    m_services.exit();
}

} // namespace qmk
