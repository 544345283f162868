// Pictures from outside the program, checked against what a sheet picture can be before decoding.
#include "CheckedPicture.h"

#include "GifPicture.h"
#include "PictureFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace qmk {

static_assert(kMaxDecodeBytes <= kDecodeBudgetBytes, "every picture the check lets through fits in the budget alone");

namespace {

// Why a picture that passed nothing yet or failed to decode gives no image.
constexpr const char* kCannotOpen = "图片文件无法打开";
constexpr const char* kNotAFile = "图片路径不是普通文件（可能是管道、设备或文件夹），不予处理";
constexpr const char* kNoPicture = "无法识别的图片文件：不是图片，或文件已损坏";
constexpr const char* kUnsupported = "不支持的图片格式";
constexpr const char* kDamaged = "图片文件已损坏，无法解码";
constexpr const char* kNoMemory = "内存不足，图片无法解码";
constexpr const char* kSizeRepeated = "图片文件头中的尺寸出现了两次，不予处理";
constexpr const char* kNotWanted = "图片解码已取消";
constexpr const char* kChanged = "图片文件在等待解码时被改动，不予处理";
constexpr const char* kUnfinished = "图片文件中的数据块太多，解码前无法检查完，不予处理";

std::int64_t Megabytes(std::int64_t bytes)
{
    return (bytes + (1 << 20) - 1) >> 20;
}

// Why a picture is refused whose `bytes` (of memory, or of its file) are beyond what a decode may hold.
std::string BeyondDecodeLimit(std::string_view before, std::int64_t bytes, std::string_view after)
{
    return std::string(before) + std::to_string(Megabytes(bytes)) + "MB" + std::string(after) + "超过"
           + std::to_string(Megabytes(kMaxDecodeBytes)) + "MB，不予处理";
}

// The size of the open file; -1 when it cannot be told.
std::int64_t FileBytes(std::streambuf& file)
{
    return static_cast<std::int64_t>(file.pubseekoff(0, std::ios::end, std::ios::in));
}

// The open file's bytes from its start, no more than the `checked` bytes its check read and one
// more: none when there is that one more (the file has grown since) or the start cannot be found.
std::optional<std::vector<unsigned char>> ReadChecked(std::streambuf& file, std::int64_t checked)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(checked) + 1);
    if (file.pubseekpos(0, std::ios::in) != std::streampos(0))
        return std::nullopt;
    const std::streamsize got = file.sgetn(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (got > checked)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

// Whether the decoder of the picture's format is there, so that a decode that failed met a damaged file.
bool HaveDecoder(const PictureHeader& header, const std::filesystem::path& path)
{
    return header.decoder == PictureDecoder::QtReader ? HaveGifReader() : cv::haveImageReader(path.string());
}

std::string Sides(PictureSize size)
{
    return "（" + std::to_string(size.width) + "*" + std::to_string(size.height) + "）";
}

} // namespace

std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject)
{
    const std::string sides = Sides(size);
    if (size.width <= 0 || size.height <= 0)
        return std::string(subject) + "是空的" + sides;
    if (size.width > kMaxPicturePixels / size.height)
        return std::string(subject) + "太大" + sides + "，超过一亿像素，不予处理";
    if (std::max(size.width, size.height) > kMaxPictureSideRatio * std::min(size.width, size.height))
        return std::string(subject) + "的长宽比超过8:1" + sides + "，不是答题卡，不予处理";
    return std::nullopt;
}

std::int64_t DecodeBytes(const PictureHeader& header, int flags)
{
    const std::int64_t channels = (flags & cv::IMREAD_COLOR) != 0 ? 3 : 1;
    const std::int64_t pixels = header.size.width * header.size.height;
    const std::int64_t whole = header.wholeChannels != 0 && header.wholeChannels != channels ? header.wholeChannels : 0;
    const std::int64_t picture = pixels * channels;
    const std::int64_t decoding = picture + pixels * whole + header.workBytes + header.sideBytes;
    const std::int64_t turning = header.turned ? 2 * picture + header.keptWhileTurning : 0;
    return header.fileBytes + kDecoderStateBytes + std::max(decoding, turning);
}

std::optional<std::string> RefusePictureHeader(const PictureHeader& header, int flags)
{
    if (header.sizeRepeated)
        return kSizeRepeated;
    if (header.unfinished)
        return kUnfinished;
    if (std::optional<std::string> refusal = RefusePictureSize(header.size))
        return refusal;
    if (header.tile.width > kMaxPicturePixels / std::max<std::int64_t>(1, header.tile.height))
        return "图片的分块太大" + Sides(header.tile) + "，超过一亿像素，不予处理";
    if (std::optional<std::string> refusal = RefuseJpegScans(header.scans))
        return refusal;
    if (header.sideBytes > kMaxPictureSideBytes)
        return "图片中压缩的附加数据（文字说明、色彩配置）解压后超过" + std::to_string(Megabytes(kMaxPictureSideBytes))
               + "MB，不予处理";
    if (std::optional<std::string> refusal = RefuseTiffPieces(header.pieces))
        return refusal;
    if (const std::int64_t bytes = DecodeBytes(header, flags); bytes > kMaxDecodeBytes)
        return BeyondDecodeLimit("图片解码需要约", bytes, "内存，");
    return std::nullopt;
}

std::string NamedPictureRefusal(const std::filesystem::path& path, std::string_view refusal)
{
    return refusal.empty() ? std::string() : path.filename().string() + "：" + std::string(refusal);
}

cv::Mat DecodePictureBytes(std::span<const unsigned char> bytes, const PictureHeader& header, int flags)
{
    if (header.decoder == PictureDecoder::QtReader)
        return DecodeGif(bytes, flags);
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<unsigned char*>(bytes.data()));
    return cv::imdecode(encoded, flags);
}

CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags, std::stop_token stop)
{
    PictureFile file(path);
    if (file.opening() == PictureFile::Opening::NotARegularFile)
        return {cv::Mat(), kNotAFile};
    if (file.opening() != PictureFile::Opening::Opened)
        return {cv::Mat(), kCannotOpen};
    if (const std::int64_t size = FileBytes(file.bytes()); size > kMaxDecodeBytes)
        return {cv::Mat(), BeyondDecodeLimit("图片文件太大（", size, "），")};
    const std::optional<PictureHeader> header = ReadPictureHeader(file.bytes());
    if (!header)
        return {cv::Mat(), kNoPicture};
    if (std::optional<std::string> refusal = RefusePictureHeader(*header, flags))
        return {cv::Mat(), std::move(*refusal)};
    // Held until the decoder has let go of everything but the picture it returns.
    const std::int64_t reserved = DecodeBytes(*header, flags);
    const std::optional<DecodeMemoryBudget::Reservation> reservation =
        ProcessDecodeBudget().reserve(reserved, std::move(stop));
    if (!reservation)
        return {cv::Mat(), kNotWanted};
    CheckedPicture picture;
    try {
        // The decoder gets the bytes read now through the same open file, checked again: the file
        // may have been written over while the decode waited its turn, or grown by any amount.
        const std::optional<std::vector<unsigned char>> bytes = ReadChecked(file.bytes(), header->fileBytes);
        const std::optional<PictureHeader> decoded = bytes ? ReadPictureHeader(*bytes) : std::nullopt;
        if (!decoded || RefusePictureHeader(*decoded, flags) || DecodeBytes(*decoded, flags) > reserved)
            return {cv::Mat(), kChanged};
        picture.image = DecodePictureBytes(*bytes, *decoded, flags);
        if (picture.image.empty())
            picture.refusal = HaveDecoder(*decoded, path) ? kDamaged : kUnsupported;
    } catch (const cv::Exception&) {
        picture = {cv::Mat(), kDamaged};
    } catch (const std::bad_alloc&) {
        picture = {cv::Mat(), kNoMemory};
    }
    return picture;
}

} // namespace qmk
