// The check for a newer version of the program, with the network, the questions and the updater injected.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace qmk {

// What version.ini in the working directory says is installed.
struct InstalledVersion {
    std::string softName;
    std::string version;
};

// Both texts read "获取信息失败" when the file or the key is missing.
InstalledVersion ReadInstalledVersion();

class UpdateChecker {
public:
    struct Services {
        // Fetches an address into a file; false on any failure.
        std::function<bool(const std::string& address, const std::filesystem::path& file)> download;
        // A message with the program's caption.
        std::function<void(const std::string& text)> tell;
        // The release notes, with their own caption.
        std::function<void(const std::string& notes)> showNotes;
        // The "提示" question with OK and Cancel; true for OK.
        std::function<bool(const std::string& question)> confirm;
        // Starts the updater detached from this process; false when it could not be started.
        std::function<bool(const std::filesystem::path& program)> launch;
        // Ends the process at once, without the program's exit handling.
        std::function<void()> exit;
    };

    explicit UpdateChecker(Services services);

    // Asks the update location whether a version other than `installedVersion` of `softName` exists
    // and, when the teacher agrees, shows the release notes, starts the updater and ends the program.
    // The program ends only once the updater runs. The addresses and the updater come from qmk.ini.
    void check(const std::string& softName, const std::string& installedVersion) const;

private:
    void offerUpdate(const std::string& location, const std::string& newest) const;

    Services m_services;
};

} // namespace qmk
