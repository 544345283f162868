// What a picture file's header tells before decoding: its size and what its decoder will spend on it.
#include "PictureHeader.h"

#include "PictureFile.h"
#include "PictureHeaderReaders.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace qmk {
namespace picture_header {

std::int64_t Product(std::initializer_list<std::uint64_t> factors)
{
    std::uint64_t product = 1;
    for (std::uint64_t factor : factors)
        product = factor != 0 && product > kCountCap / factor ? kCountCap : product * factor;
    return static_cast<std::int64_t>(std::min(product, kCountCap));
}

std::int64_t DivideRoundingUp(std::int64_t value, std::int64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

std::optional<PictureHeader> Sized(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    PictureHeader header;
    header.size = {width, height};
    return header;
}

void TurnIf(bool turned, PictureHeader& header)
{
    header.turned = turned;
    if (turned)
        std::swap(header.size.width, header.size.height);
}

} // namespace picture_header

namespace {

using namespace picture_header;

using Reader = std::optional<PictureHeader> (*)(const PictureBytes& file, const ByteVector& head, Depth depth);

struct HeaderFormat {
    std::string_view magic;
    Reader read;
};

constexpr HeaderFormat kFormats[] = {
    {{"\x89PNG\r\n\x1A\n", 8}, ReadPngHeader},
    {{"\xFF\xD8", 2}, ReadJpegHeader},
    {"BM", ReadBmpHeader},
    {"GIF87a", ReadGifHeader},
    {"GIF89a", ReadGifHeader},
    {{"II*\0", 4}, ReadTiffHeader},
    {{"MM\0*", 4}, ReadTiffHeader},
    {"RIFF", ReadWebpHeader},
    {"P1", ReadPnmHeader},
    {"P2", ReadPnmHeader},
    {"P3", ReadPnmHeader},
    {"P4", ReadPnmHeader},
    {"P5", ReadPnmHeader},
    {"P6", ReadPnmHeader},
};

std::optional<PictureHeader> ReadHeader(std::streambuf& buffer, Depth depth)
{
    const PictureBytes file(buffer);
    ByteVector head(std::min<std::uint64_t>(kHeadBytes, file.size()));
    head.resize(file.readSome(0, head.data(), head.size()));
    const std::string_view start = Chars(head.data(), head.size());
    for (const HeaderFormat& format : kFormats) {
        if (!start.starts_with(format.magic))
            continue;
        std::optional<PictureHeader> header = format.read(file, head, depth);
        if (header)
            header->fileBytes = static_cast<std::int64_t>(file.size());
        return header;
    }
    return std::nullopt;
}

std::optional<PictureHeader> ReadHeader(const std::filesystem::path& path, Depth depth)
{
    PictureFile file(path);
    if (file.opening() != PictureFile::Opening::Opened)
        return std::nullopt;
    return ReadHeader(file.bytes(), depth);
}

} // namespace

std::optional<PictureHeader> ReadPictureHeader(std::streambuf& file)
{
    return ReadHeader(file, Depth::Cost);
}

std::optional<PictureHeader> ReadPictureHeader(std::span<const unsigned char> bytes)
{
    MemoryStreamBuffer buffer(bytes);
    return ReadHeader(buffer, Depth::Cost);
}

std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& path)
{
    return ReadHeader(path, Depth::Cost);
}

std::optional<PictureSize> ReadPictureSize(const std::filesystem::path& path)
{
    const std::optional<PictureHeader> header = ReadHeader(path, Depth::Size);
    if (!header || header->unfinished)
        return std::nullopt;
    return header->size;
}

} // namespace qmk
