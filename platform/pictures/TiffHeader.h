// What a TIFF's header may name before its picture is refused: its strips or tiles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qmk {

// A TIFF's strips or tiles, each read by a call of its own with its own set-up: a picture of 100
// million pixels in tiles of 32 x 32 has as many; in tiles of 4 x 4 a few megabytes of file keep the
// decoder busy for minutes.
inline constexpr std::int64_t kMaxPicturePieces = 100'000;

// Why a TIFF of `pieces` strips or tiles is not decoded; none within kMaxPicturePieces.
std::optional<std::string> RefuseTiffPieces(std::int64_t pieces);

} // namespace qmk
