// Result replies shared while they go out, and the file version they were read from.
#include "ResultReplies.h"

#include <sys/stat.h>

namespace qmk {

ServerStep ResultReplies::Step(const std::filesystem::path& file)
{
    // Taken before the file is read, so that a change while it is read makes the next request read again.
    const std::optional<Version> version = VersionOf(file);
    if (version && version == m_version) {
        if (ReplyBytes reply = m_reply.lock())
            return SendStep(std::move(reply));
    }
    ServerStep step = ResultStep(file);
    m_version = version;
    m_reply = step.reply;
    return step;
}

std::optional<ResultReplies::Version> ResultReplies::VersionOf(const std::filesystem::path& file)
{
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return Version{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

} // namespace qmk
