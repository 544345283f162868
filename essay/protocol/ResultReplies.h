// The result reply of a grade's file, read once for every request that comes while it is going out.
#pragma once

#include "ServerSteps.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace qmk {

// A request that comes while a reply of the same, unchanged file is still going out to some connection
// is handed the bytes already read: however many peers ask and however little they read, the server
// holds the file once. A file replaced since (as every save replaces it), rewritten to another size or
// at another time is read again.
class ResultReplies {
public:
    ServerStep Step(const std::filesystem::path& file);

private:
    struct Version {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t writtenSeconds = 0;
        std::int64_t writtenNanoseconds = 0;

        bool operator==(const Version&) const = default;
    };
    static std::optional<Version> VersionOf(const std::filesystem::path& file);

    std::optional<Version> m_version; // of the file m_reply was read from
    std::weak_ptr<const std::string> m_reply;
};

} // namespace qmk
