// Fetching a file over HTTP into the working directory, waiting for it the way a synchronous call would.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace qmk {

inline constexpr std::chrono::milliseconds kDownloadTimeout{15000};

// Fetches `address` with "?skq=<millisecond tick>" appended, so that no cache on the way returns an
// old copy, and writes the body to `file` (replacing it only when the whole body arrived). Any error,
// an HTTP status other than success, a body over the size limit or the time-out is a failure (false).
// Runs a local event loop that leaves user input queued, so the window cannot be re-entered meanwhile.
bool DownloadToFile(const QString& address, const std::filesystem::path& file,
                    std::chrono::milliseconds timeout = kDownloadTimeout);

// The address with the cache-defeating query for the tick given.
QString WithTickQuery(const QString& address, std::uint32_t tick);

} // namespace qmk
