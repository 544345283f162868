// The headers of BMP, GIF and PNM pictures: their size is all that their decoders' cost depends on.
#include "PictureHeaderReaders.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace qmk::picture_header {

std::optional<PictureHeader> ReadBmpHeader(const PictureBytes&, const ByteVector& head, Depth)
{
    if (head.size() < 26)
        return std::nullopt;
    if (Le32(&head[14]) == 12)  // OS/2 core header: 16-bit sides
        return Sized(Le16(&head[18]), Le16(&head[20]));
    // A negative height marks rows stored top-down.
    const auto height = static_cast<std::int32_t>(Le32(&head[22]));
    return Sized(static_cast<std::int32_t>(Le32(&head[18])), std::abs(static_cast<std::int64_t>(height)));
}

// Qt's reader decodes the first frame into a 32-bit picture of the whole screen. A frame that asks for
// what lies beneath it to be restored afterwards has that copied first, up to a second such picture:
// counted for every GIF, since which frames ask for it is known only by walking their blocks.
std::optional<PictureHeader> ReadGifHeader(const PictureBytes&, const ByteVector& head, Depth)
{
    constexpr std::int64_t kPixelBytes = 4;
    if (head.size() < 10)
        return std::nullopt;
    std::optional<PictureHeader> header = Sized(Le16(&head[6]), Le16(&head[8]));
    if (!header)
        return std::nullopt;
    header->decoder = PictureDecoder::QtReader;
    header->wholeChannels = kPixelBytes;
    header->workBytes = header->size.width * header->size.height * kPixelBytes;
    return header;
}

// "P1".."P6", then width and height in decimal, with blanks and "#" comments between the fields.
std::optional<PictureHeader> ReadPnmHeader(const PictureBytes& file, const ByteVector&, Depth)
{
    constexpr int kMaxDigits = 10;
    PictureByteStream in(file, 2);
    auto number = [&in]() -> std::optional<std::int64_t> {
        int c = in.get();
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != '\r' && c != EOF)
                    c = in.get();
            c = in.get();
        }
        std::int64_t value = 0;
        int digits = 0;
        for (; c >= '0' && c <= '9'; c = in.get()) {
            if (++digits > kMaxDigits)
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (digits == 0)
            return std::nullopt;
        return value;
    };
    const std::optional<std::int64_t> width = number();
    const std::optional<std::int64_t> height = width ? number() : std::nullopt;
    if (!height)
        return std::nullopt;
    return Sized(*width, *height);
}

} // namespace qmk::picture_header
