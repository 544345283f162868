// The reader of each picture format's header, which ReadPictureHeader picks by the file's first
// bytes, and what the readers share in making a header.
#pragma once

#include "PictureBytes.h"
#include "PictureHeader.h"

#include <initializer_list>
#include <optional>

namespace qmk::picture_header {

// How far into the file a reader goes: to the size alone, or on to what decoding will cost.
enum class Depth { Size, Cost };

// The first bytes of the file that every reader is given, fewer in a shorter file.
inline constexpr std::size_t kHeadBytes = 64;

// Each reads the header of its format from `file`, whose first bytes are `head`.
std::optional<PictureHeader> ReadBmpHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadGifHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadJpegHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadPngHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadPnmHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadTiffHeader(const PictureBytes& file, const ByteVector& head, Depth depth);
std::optional<PictureHeader> ReadWebpHeader(const PictureBytes& file, const ByteVector& head, Depth depth);

// Products of header fields are capped here: far above any limit, far below overflow.
inline constexpr std::uint64_t kCountCap = std::uint64_t(1) << 50;

// The product of header fields, capped at kCountCap.
std::int64_t Product(std::initializer_list<std::uint64_t> factors);
std::int64_t DivideRoundingUp(std::int64_t value, std::int64_t divisor);

// A header of `width` x `height`; none where a side is 0 or less.
std::optional<PictureHeader> Sized(std::int64_t width, std::int64_t height);

// Where `turned`, the decoder turns the picture by a quarter: the header says so and swaps its sides.
void TurnIf(bool turned, PictureHeader& header);

} // namespace qmk::picture_header
