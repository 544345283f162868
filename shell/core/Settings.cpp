// Access to qmk.ini in the working directory, and the small file utilities every window shares.
#include "Settings.h"

#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"

#include <sys/stat.h>
#include <system_error>

namespace qmk {
namespace fs = std::filesystem;

namespace {

constexpr int kDefaultReadSize = 100;
constexpr std::size_t kMaxGroupNameBytes = 12;

std::function<void()>& RepaintHook()
{
    static std::function<void()> hook;
    return hook;
}

bool IsStrictlyInside(const fs::path& candidate, const fs::path& folder)
{
    auto c = candidate.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++c) {
        if (c == candidate.end() || *c != *f)
            return false;
    }
    return c != candidate.end();
}

void RemoveTree(const fs::path& folder)
{
    std::error_code error;
    // Make the folder itself writable so that its entries can be unlinked.
    ::chmod(folder.c_str(), S_IRWXU);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path entry = it->path();
        const auto status = fs::symlink_status(entry, error);
        if (fs::is_directory(status))
            RemoveTree(entry);
        else
            fs::remove(entry, error);
        error.clear();
    }
    fs::remove(folder, error);
}

} // namespace

std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue, int size)
{
    std::string fallback(defaultValue);
    if (fallback.empty())
        fallback = "获取" + std::string(section) + "设置失败";
    const int bufferSize = size == 0 ? kDefaultReadSize : size;
    return ProfileFile(fs::current_path() / file).readString(section, key, fallback, static_cast<std::size_t>(bufferSize));
}

void WriteIniString(std::string_view file, std::string_view section, std::string_view key, std::string_view value)
{
    ProfileFile(fs::current_path() / file).write(section, key, value);
}

ProfileFile SettingsFile()
{
    return ProfileFile(fs::current_path() / settings::kFile);
}

std::string GetCurrentDir()
{
    std::error_code error;
    return fs::current_path(error).string();
}

bool DeleteFolderTree(const fs::path& path)
{
    std::error_code error;
    const fs::path cwd = fs::canonical(fs::current_path(), error);
    if (error)
        return false;
    // Resolve "..", "." and links in the parent, but not the last component: a link is removed, not followed.
    const fs::path absolute = (path.is_absolute() ? path : cwd / path).lexically_normal();
    const fs::path parent = fs::weakly_canonical(absolute.parent_path(), error);
    if (error || absolute.filename().empty())
        return false;
    const fs::path target = parent / absolute.filename();
    if (!IsStrictlyInside(target, cwd / "data") && !IsStrictlyInside(target, cwd / "StudentInfo"))
        return false;
    const auto status = fs::symlink_status(target, error);
    if (error || !fs::exists(status))
        return true;
    if (fs::is_symlink(status) || !fs::is_directory(status))
        fs::remove(target, error);
    else
        RemoveTree(target);
    return true;
}

std::optional<std::string> ValidGroupName(std::string_view name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    // "null" marks a free key of the name lists: a grade of that name would vanish from them.
    if (name.empty() || name == "." || name == settings::kNull || name.find("..") != std::string_view::npos)
        return std::nullopt;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return std::nullopt;
    }
    // The name is stored in GBK files: it must fit 12 bytes and survive the conversion unchanged.
    const std::string gbk = ToGbk(name);
    if (gbk.size() > kMaxGroupNameBytes || FromGbk(gbk) != name)
        return std::nullopt;
    return std::string(name);
}

void RefreshBackground()
{
    CQMKApp& app = theApp();
    if (!app.m_bBackGroundChange)
        return;
    app.m_strBackGroundPic = CQMKApp::BackgroundPicture(1);
    if (RepaintHook())
        RepaintHook()();
}

void SetBackgroundRepaintHook(std::function<void()> repaint)
{
    RepaintHook() = std::move(repaint);
}

} // namespace qmk
