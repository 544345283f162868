// What a JPEG's header may name before its picture is refused: its scans.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qmk {

// A progressive JPEG's decoder makes a pass over the whole picture per scan: the usual encoders write
// ten or fewer, and a few hundred kilobytes of repeated scans keep it busy for minutes.
inline constexpr std::int64_t kMaxPictureScans = 100;

// Why a JPEG whose decoder passes over the whole picture `scans` times is not decoded; none within
// kMaxPictureScans.
std::optional<std::string> RefuseJpegScans(std::int64_t scans);

} // namespace qmk
