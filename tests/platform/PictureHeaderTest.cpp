// Picture sizes read from headers alone, and the checks that keep oversized pictures from decoding.
#include "CheckedPicture.h"
#include "PictureHeader.h"

#include "CpuTime.h"
#include "HostilePictures.h"
#include "OrientedPictures.h"
#include "PeakMemory.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <span>

namespace {

using qmk::PictureSize;

std::optional<qmk::PictureHeader> HeaderOf(const std::string& bytes)
{
    return qmk::ReadPictureHeader(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

std::string Encoded(const std::string& extension, const cv::Mat& picture, const std::vector<int>& params = {})
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(cv::imencode(extension, picture, bytes, params)) << extension;
    return std::string(bytes.begin(), bytes.end());
}

using hostile::Le;
using hostile::TiffEntry;

std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    hostile::AppendChunk(chunk, type, data);
    return chunk;
}

// An uncompressed 8-bit grey TIFF of 37 x 23, `width` wide by its header, with the given orientation
// tag. Its width, length, rows per strip and orientation are stored as `type` (SHORT is 3); values of
// 8 bytes lie after the picture's bytes.
std::string GreyTiff(int orientation, std::uint32_t type = 3, std::int64_t width = 37)
{
    constexpr int kEntries = 10;
    constexpr std::uint32_t kData = 8 + 2 + kEntries * 12 + 4;
    constexpr std::uint32_t kPictureBytes = 37 * 23;
    const int bytes = type == 1 || type == 6 ? 1 : type == 3 || type == 8 ? 2 : type >= 16 ? 8 : 4;
    std::string outside;
    const auto typed = [&](std::uint32_t tag, std::int64_t value) {
        const auto low = static_cast<std::uint32_t>(value);
        std::string field = Le(low, bytes == 8 ? 4 : bytes) + std::string(bytes < 4 ? 4 - bytes : 0, '\0');
        if (bytes == 8) {
            field = Le(kData + kPictureBytes + static_cast<std::uint32_t>(outside.size()), 4);
            outside += Le(low, 4) + Le(static_cast<std::uint32_t>(value >> 32), 4);
        }
        return Le(tag, 2) + Le(type, 2) + Le(1, 4) + field;
    };
    return "II" + Le(42, 2) + Le(8, 4) + Le(kEntries, 2) + typed(256, width) + typed(257, 23) + TiffEntry(258, 3, 8)
           + TiffEntry(259, 3, 1) + TiffEntry(262, 3, 1) + TiffEntry(273, 4, kData) + typed(274, orientation)
           + TiffEntry(277, 3, 1) + typed(278, 23) + TiffEntry(279, 4, kPictureBytes) + Le(0, 4)
           + std::string(kPictureBytes, '\x64') + outside;
}

// A grey PNG of 37 x 23 with the given chunks before its picture data.
std::string PngWith(const std::string& chunks)
{
    const std::string png = Encoded(".png", cv::Mat(23, 37, CV_8UC1, cv::Scalar(100)));
    return png.substr(0, 33) + chunks + png.substr(33);
}

} // namespace

// Phone photos carry their turn in a tag that decoding applies: the size is that of the picture the
// program gets, the same as the checked load's for every way a tag can be stored.
TEST(PictureHeader, TheOrientationTagTurnsTheSizeWhereDecodingTurnsThePicture)
{
    using oriented::App1;
    using oriented::ExifBlock;
    ScopedWorkDir dir;
    const cv::Mat grey(23, 37, CV_8UC1, cv::Scalar(100));
    const std::string jpeg = Encoded(".jpg", grey);
    const auto jpegWith = [&jpeg](const std::string& segments, std::size_t at = 2) {
        return jpeg.substr(0, at) + segments + jpeg.substr(at);
    };
    const std::string exif("Exif\0\0", 6);
    const std::string png = Encoded(".png", grey);
    const auto pngWith = [&png](const std::string& block, bool atEnd = false) {
        const std::size_t at = atEnd ? png.size() - 12 : 33;  // before IEND, or after the signature and IHDR
        return png.substr(0, at) + PngChunk("eXIf", block) + png.substr(at);
    };
    const std::string webpChunks =
        Encoded(".webp", cv::Mat(23, 37, CV_8UC3, cv::Scalar(1, 2, 3)), {cv::IMWRITE_WEBP_QUALITY, 101}).substr(12);
    const std::string webpBody = "WEBPVP8X" + Le(10, 4) + std::string("\x08\0\0\0", 4) + Le(36, 3) + Le(22, 3) + webpChunks
                                 + "EXIF" + Le(static_cast<std::uint32_t>(ExifBlock(6).size()), 4) + ExifBlock(6);
    const struct {
        const char* name;
        std::string bytes;
        bool turned;
    } cases[] = {
        {"upright.jpg", jpegWith(App1(exif + ExifBlock(1))), false},
        {"upside-down.jpg", jpegWith(App1(exif + ExifBlock(3))), false},
        {"right.jpg", oriented::OrientedJpeg(grey, 6), true},
        {"left-intel.jpg", jpegWith(App1(exif + ExifBlock(8, true))), true},
        {"after-frame.jpg", jpegWith(App1(exif + ExifBlock(5)), jpeg.find("\xFF\xC0")), true},
        // Only the first APP1 segment counts, whatever its name.
        {"xmp-first.jpg", jpegWith(App1(std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)) + App1(exif + ExifBlock(6))), false},
        // A byte-order mark other than "II" reads big-endian in a JPEG; a PNG's must be proper.
        {"unmarked.jpg", jpegWith(App1(exif + "XY" + ExifBlock(6).substr(2))), true},
        {"unmarked.png", pngWith("XX" + ExifBlock(6).substr(2)), false},
        {"right.png", pngWith(ExifBlock(6)), true},
        {"right-at-end.png", pngWith(ExifBlock(7), true), true},
        {"upright.png", pngWith(ExifBlock(2)), false},
        {"right.tif", GreyTiff(6), true},
        {"upright.tif", GreyTiff(4), false},
        {"right.webp", "RIFF" + Le(static_cast<std::uint32_t>(webpBody.size()), 4) + webpBody, false},
    };
    for (const auto& c : cases) {
        dir.write(c.name, c.bytes);
        const std::optional<qmk::PictureHeader> header = qmk::ReadPictureHeader(std::filesystem::path(c.name));
        ASSERT_TRUE(header) << c.name;
        const PictureSize& size = header->size;
        EXPECT_EQ(size.width, c.turned ? 23 : 37) << c.name;
        EXPECT_EQ(size.height, c.turned ? 37 : 23) << c.name;
        const cv::Mat decoded = qmk::LoadCheckedPicture(c.name, cv::IMREAD_GRAYSCALE).image;
        EXPECT_EQ(cv::Size(static_cast<int>(size.width), static_cast<int>(size.height)), decoded.size()) << c.name;
    }
}

TEST(PictureHeader, SizesOfEveryFormatTheDecoderReads)
{
    const cv::Mat grey(23, 37, CV_8UC1, cv::Scalar(100));
    const cv::Mat colour(23, 37, CV_8UC3, cv::Scalar(1, 2, 3));
    const std::string jpeg = Encoded(".jpg", grey);
    const std::string bmp = Encoded(".bmp", colour);
    std::string topDownBmp = bmp;
    topDownBmp.replace(22, 4, Le(static_cast<std::uint32_t>(-23), 4));
    const std::string os2Bmp = "BM" + std::string(12, '\0') + Le(12, 4) + Le(37, 2) + Le(23, 2) + std::string(8, '\0');

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"png", Encoded(".png", grey)},
        {"jpeg", jpeg},
        // Fill bytes and an application segment before the frame header, as cameras write them.
        {"jpeg with segments", jpeg.substr(0, 2) + "\xFF\xFF\xE1" + std::string("\x00\x06" "Exif", 6) + jpeg.substr(2)},
        {"bmp", bmp},
        {"bmp stored top-down", topDownBmp},
        {"os/2 bmp", os2Bmp},
        {"tiff", Encoded(".tiff", colour)},
        {"webp lossy", Encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 80})},
        {"webp lossless", Encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 101})},
        {"pgm", Encoded(".pgm", grey)},
        {"ppm with a comment", "P6\n# scanner\n37 23\n255\n" + std::string(37 * 23 * 3, '\0')},
        {"gif", "GIF89a" + Le(37, 2) + Le(23, 2) + std::string(20, '\0')},
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> header = HeaderOf(c.bytes);
        ASSERT_TRUE(header) << c.what;
        const PictureSize& size = header->size;
        EXPECT_EQ(size.width, 37) << c.what;
        EXPECT_EQ(size.height, 23) << c.what;
    }
}

// Where a header could be read two ways, the reading is the decoder's: its size is the one decoded,
// and a size named twice is told, whichever the decoder would use.
TEST(PictureHeader, HeadersAreReadAsTheDecoderReadsThem)
{
    const cv::Mat grey(23, 37, CV_8UC1, cv::Scalar(100));
    const std::string jpeg = Encoded(".jpg", grey);
    const std::size_t frame = jpeg.find("\xFF\xC0");
    const std::string frameHeader = jpeg.substr(frame, 2 + 11);
    const std::string png = Encoded(".png", grey);
    // A second directory, of 30000 x 30000, after the first.
    std::string twoDirectories = GreyTiff(1);
    const auto next = static_cast<std::uint32_t>(twoDirectories.size());
    twoDirectories.replace(8 + 2 + 10 * 12, 4, Le(next, 4));
    twoDirectories += Le(2, 2) + TiffEntry(256, 4, 30000) + TiffEntry(257, 4, 30000) + Le(0, 4);
    const std::string progressive = hostile::ProgressiveJpeg(37, 23, 6);
    const std::size_t firstScan = progressive.find("\xFF\xDA");

    const struct {
        const char* what;
        std::string bytes;
        PictureSize size;
        bool sizeRepeated = false;
        std::int64_t scans = 1;
        PictureSize tile{};
    } cases[] = {
        {"tiff naming its size twice", hostile::TiffNamingItsSizeTwice(40, 1000), {40, 40}, true},
        {"tiff of two directories", twoDirectories, {37, 23}},
        {"tiff in tiles", hostile::TiffInTiles(40, 64), {40, 40}, false, 1, {64, 64}},
        {"tiff in tiles of signed sides", hostile::TiffInTiles(40, 64, 9), {40, 40}, false, 1, {64, 64}},
        {"png with a second header chunk", png.substr(0, 33) + PngChunk("IHDR", png.substr(16, 13)) + png.substr(33), {37, 23}, true},
        {"jpeg with a second frame header", jpeg.substr(0, frame) + frameHeader + jpeg.substr(frame), {37, 23}, true},
        {"jpeg hiding its frame header behind stuffing", hostile::JpegHidingItsFrame(40, 30, 1000, 1000), {40, 30}},
        {"progressive jpeg", progressive, {37, 23}, false, 6},
        {"progressive jpeg of 150 scans", hostile::ProgressiveJpeg(37, 23, 150), {37, 23}, false, 150},
        // A segment length below 2 is passed over alone, as the decoder does, and the count goes on.
        {"progressive jpeg with an empty comment", progressive.substr(0, firstScan) + std::string("\xFF\xFE\x00\x00", 4)
             + progressive.substr(firstScan), {37, 23}, false, 6},
        {"baseline jpeg", jpeg, {37, 23}},
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> header = HeaderOf(c.bytes);
        ASSERT_TRUE(header) << c.what;
        EXPECT_EQ(header->size.width, c.size.width) << c.what;
        EXPECT_EQ(header->size.height, c.size.height) << c.what;
        EXPECT_EQ(header->sizeRepeated, c.sizeRepeated) << c.what;
        EXPECT_EQ(header->scans, c.scans) << c.what;
        EXPECT_EQ(header->tile.width, c.tile.width) << c.what;
        EXPECT_EQ(header->tile.height, c.tile.height) << c.what;
        const cv::Mat decoded = cv::imdecode(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()), cv::IMREAD_GRAYSCALE);
        if (!decoded.empty()) {
            EXPECT_EQ(decoded.size(), cv::Size(static_cast<int>(c.size.width), static_cast<int>(c.size.height))) << c.what;
        }
    }
}

TEST(PictureHeader, NoSizeWithoutAHeaderThatStatesOne)
{
    const std::string png = Encoded(".png", cv::Mat(23, 37, CV_8UC1, cv::Scalar(0)));
    std::string zeroWidth = png;
    zeroWidth.replace(16, 4, std::string(4, '\0'));
    const std::string jpeg = Encoded(".jpg", cv::Mat(23, 37, CV_8UC1, cv::Scalar(0)));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is no picture"},
        {"png cut short", png.substr(0, 20)},
        {"png of width 0", zeroWidth},
        {"jpeg cut before its frame header", jpeg.substr(0, 20)},
        {"jpeg scan before any frame header", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)},
        {"jpeg segment shorter than its length field", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6)},
        {"big tiff", std::string("II+\0\x08\0\0\0", 8) + std::string(16, '\0')},
        {"tiff directory outside the file", std::string("II*\0", 4) + Le(1u << 30, 4)},
        {"pnm without height", "P5 37"},
        {"sun raster", std::string("\x59\xA6\x6A\x95", 4) + std::string(28, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(HeaderOf(c.bytes)) << c.what;
}

// The decoder reads sizes, rows per strip and the orientation from any integer type, signed or of 64
// bits, and so does the header; a size of another type, or a negative one, the decoder does not take,
// and there is no header.
TEST(PictureHeader, TiffNumbersAreReadFromEveryIntegerTypeTheDecoderTakes)
{
    const struct {
        const char* what;
        std::uint32_t type;
        std::int64_t width;
        bool read;
    } cases[] = {
        {"byte", 1, 37, true},           {"short", 3, 37, true},         {"long", 4, 37, true},
        {"signed byte", 6, 37, true},    {"signed short", 8, 37, true},  {"signed long", 9, 37, true},
        {"long8", 16, 37, true},         {"signed long8", 17, 37, true}, {"float", 11, 37, false},
        {"directory offset", 13, 37, false}, {"negative signed long", 9, -37, false},
    };
    for (const auto& c : cases) {
        const std::string tiff = GreyTiff(6, c.type, c.width);
        const std::optional<qmk::PictureHeader> header = HeaderOf(tiff);
        const cv::Mat decoded = cv::imdecode(std::vector<unsigned char>(tiff.begin(), tiff.end()), cv::IMREAD_GRAYSCALE);
        ASSERT_EQ(header.has_value(), c.read) << c.what;
        EXPECT_EQ(decoded.empty(), !c.read) << c.what;
        if (header) {
            EXPECT_EQ(header->size.width, 23) << c.what;
            EXPECT_EQ(header->size.height, 37) << c.what;
            EXPECT_EQ(decoded.size(), cv::Size(23, 37)) << c.what;
        }
    }
}

namespace {

// An extended WebP of 37 x 23 whose lossless picture chunk comes after `sideChunks` chunks the
// decoder passes over.
std::string WebpBehindChunks(int sideChunks)
{
    const std::string picture =
        Encoded(".webp", cv::Mat(23, 37, CV_8UC3, cv::Scalar(1, 2, 3)), {cv::IMWRITE_WEBP_QUALITY, 101}).substr(12);
    std::string body = "WEBPVP8X" + Le(10, 4) + std::string(4, '\0') + Le(36, 3) + Le(22, 3);
    for (int i = 0; i < sideChunks; ++i)
        body += "skIp" + Le(2, 4) + "  ";
    body += picture;
    return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A grey JPEG of 37 x 23 whose first scan comes after `commentBytes` of comment segments.
std::string ScanBehindComments(std::size_t commentBytes)
{
    constexpr std::size_t kSegment = 65533;
    const std::string jpeg = Encoded(".jpg", cv::Mat(23, 37, CV_8UC1, cv::Scalar(100)));
    std::string comments;
    for (std::size_t written = 0; written < commentBytes; written += kSegment)
        comments += std::string("\xFF\xFE\xFF\xFF", 4) + std::string(kSegment, 'c');
    const std::size_t scan = jpeg.find("\xFF\xDA");
    return jpeg.substr(0, scan) + comments + jpeg.substr(scan);
}

} // namespace

// A reader that stops before the decoder does leaves the rest uncounted: compressed text behind the
// chunks a PNG's walk counts, a lossless picture behind the chunks a WebP's walk passes, what follows
// 16 MB before a JPEG's first scan. Where a walk meets its limit the picture is refused; within it,
// the picture is counted as usual.
TEST(CheckedPicture, AWalkThatMeetsItsLimitRefusesThePicture)
{
    constexpr const char* kRefusal = "图片文件中的数据块太多，解码前无法检查完，不予处理";
    const struct {
        const char* what;
        std::string bytes;
        bool refused;
    } cases[] = {
        // Every chunk counts: the header, empty ones, the text, the picture data, the end.
        {"png of 65,536 chunks", hostile::PngWithTextBehindEmptyChunks(37, 23, 65532, 1, 1000), false},
        {"png of 65,537 chunks", hostile::PngWithTextBehindEmptyChunks(37, 23, 65533, 1, 1000), true},
        {"png with text behind 65,535 chunks", hostile::PngWithTextBehindEmptyChunks(37, 23, 65535, 80, 7'900'000), true},
        {"webp behind 63 chunks", WebpBehindChunks(63), false},
        {"webp behind 70 chunks", WebpBehindChunks(70), true},
        {"jpeg scan behind 15 MB", ScanBehindComments(15 << 20), false},
        {"jpeg scan behind 17 MB", ScanBehindComments(17 << 20), true},
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> header = HeaderOf(c.bytes);
        ASSERT_TRUE(header) << c.what;
        EXPECT_EQ(qmk::RefusePictureHeader(*header, cv::IMREAD_GRAYSCALE), c.refused ? std::optional<std::string>(kRefusal) : std::nullopt)
            << c.what;
        if (!c.refused) {
            const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
            EXPECT_EQ(cv::imdecode(bytes, cv::IMREAD_GRAYSCALE).size(), cv::Size(37, 23)) << c.what;
        }
    }
    // Found behind its 63 chunks, the lossless picture is counted in 32-bit pixels.
    EXPECT_GE(HeaderOf(WebpBehindChunks(63))->workBytes, 37 * 23 * 4);
}

TEST(CheckedPicture, RefusesSizesNoSheetHas)
{
    const struct {
        PictureSize size;
        bool refused;
    } cases[] = {
        {{2480, 3508}, false},  // A4 at 300 dpi
        {{10000, 10000}, false},
        {{10000, 10001}, true},
        {{800, 6400}, false},
        {{800, 6401}, true},
        {{6401, 800}, true},
        {{1, 3000}, true},
        {{30000, 30000}, true},
        {{4'000'000'000, 4'000'000'000}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qmk::RefusePictureSize(c.size).has_value(), c.refused) << c.size.width << "x" << c.size.height;
    EXPECT_EQ(*qmk::RefusePictureSize({1, 3000}), "图片的长宽比超过8:1（1*3000），不是答题卡，不予处理");
    EXPECT_EQ(*qmk::RefusePictureSize({30000, 30000}, "处理区域"), "处理区域太大（30000*30000），超过一亿像素，不予处理");
}

TEST(CheckedPicture, RefusesHeadersTheDecoderWouldSpendTooMuchOn)
{
    const auto header = [](PictureSize tile, std::int64_t scans, bool sizeRepeated) {
        qmk::PictureHeader h;
        h.size = {2480, 3508};
        h.tile = tile;
        h.scans = scans;
        h.sizeRepeated = sizeRepeated;
        return h;
    };
    const struct {
        qmk::PictureHeader header;
        std::optional<std::string> refusal;
    } cases[] = {
        {header({}, 1, false), std::nullopt},
        {header({256, 256}, 1, false), std::nullopt},
        {header({10000, 10000}, 1, false), std::nullopt},
        {header({10016, 10016}, 1, false), "图片的分块太大（10016*10016），超过一亿像素，不予处理"},
        {header({}, 100, false), std::nullopt},
        {header({}, 101, false), "JPEG图片的扫描次数（101）超过100，不予处理"},
        {header({}, 1, true), "图片文件头中的尺寸出现了两次，不予处理"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qmk::RefusePictureHeader(c.header), c.refusal) << c.header.tile.width << " " << c.header.scans;
}

TEST(CheckedPicture, HostilePicturesAreRefusedFastAndInLittleMemory)
{
    ScopedWorkDir dir;
    for (const hostile::Picture& picture : hostile::Pictures()) {
        hostile::Write(picture.name, picture.bytes);
        const PeakMemoryGrowth memory;
        const auto started = ThreadCpuTime();
        const qmk::CheckedPicture checked = qmk::LoadCheckedPicture(picture.name, cv::IMREAD_GRAYSCALE);
        EXPECT_LT(ThreadCpuTime() - started, hostile::kRefusalWork) << picture.name;
        EXPECT_LT(memory.bytes(), 200 << 20) << picture.name;
        EXPECT_TRUE(checked.image.empty()) << picture.name;
        EXPECT_FALSE(checked.refusal.empty()) << picture.name;
    }
    cv::imwrite("sheet.png", cv::Mat(1600, 1200, CV_8UC1, cv::Scalar(7)));
    const qmk::CheckedPicture sheet = qmk::LoadCheckedPicture("sheet.png", cv::IMREAD_COLOR);
    EXPECT_EQ(sheet.image.size(), cv::Size(1200, 1600));
    EXPECT_EQ(sheet.image.type(), CV_8UC3);
    EXPECT_TRUE(sheet.refusal.empty());
}

// What a decoder holds besides the picture it returns, as the header tells it: compressed PNG side
// data inflated, stored PNG text kept, a TIFF strip as read, decoded and as 32-bit colour, a lossless
// WebP's 32-bit picture; a JPEG's is held against measured peaks (DecodePeakTest.cpp).
TEST(PictureHeader, WhatTheDecoderHoldsBesidesThePicture)
{
    const cv::Mat colour(23, 37, CV_8UC3, cv::Scalar(1, 2, 3));
    const std::string lossless = Encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 101});
    const std::string lossy = Encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 80});
    const std::string text = std::string("Comment\0\0", 9) + hostile::Deflated(std::string(1'000'000, 'a'));
    const std::string xmp = std::string("XML:com.adobe.xmp\0\x01\0\0\0", 22) + hostile::Deflated(std::string(500'000, 'x'));
    const std::string profile = std::string("icc\0\0", 5) + hostile::Deflated(std::string(300'000, 'p'));
    const std::string rgba16 = hostile::Rgba16Tiff(64, 64);
    const struct {
        const char* what;
        std::string bytes;
        std::int64_t sideBytes = 0;
        std::int64_t pieces = 1;
        int wholeChannels = 0;
    } cases[] = {
        {"png with compressed text", PngWith(PngChunk("zTXt", text) + PngChunk("zTXt", text)), 2'000'000},
        {"png with compressed xmp and a profile", PngWith(PngChunk("iTXt", xmp) + PngChunk("iCCP", profile)), 800'000},
        {"png of 200 texts of 7.9 MB", hostile::PngWithCompressedText(80, 100, 200, 7'900'000), qmk::kMaxPictureSideBytes + 1},
        {"16-bit rgba tiff", rgba16},
        {"tiff in 3969 tiles", hostile::TiffInTiles(1000, 16), 0, 63 * 63},
        {"lossless webp", lossless, 0, 1, 3},
        {"lossy webp", lossy, 0, 1, 3},
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> header = HeaderOf(c.bytes);
        ASSERT_TRUE(header) << c.what;
        EXPECT_EQ(header->sideBytes, c.sideBytes) << c.what;
        EXPECT_EQ(header->pieces, c.pieces) << c.what;
        EXPECT_EQ(header->wholeChannels, c.wholeChannels) << c.what;
    }
    const std::string storedText = PngWith(PngChunk("tEXt", std::string("Title\0", 6) + std::string(994, 't')));
    EXPECT_EQ(HeaderOf(storedText)->workBytes - HeaderOf(PngWith(""))->workBytes, 1000);
    EXPECT_GE(HeaderOf(lossless)->workBytes - HeaderOf(lossy)->workBytes, 37 * 23 * 4);
    // A strip of 64 rows as read (deflated, a few hundred bytes), decoded at 8 bytes a pixel and turned
    // into 4, the inflater, and a few hundred bytes of tags.
    const std::int64_t strip = 64 * 64 * (8 + 4);
    const std::int64_t inflater = (128 << 10) + 64 * 64;
    EXPECT_GT(HeaderOf(rgba16)->workBytes, strip + inflater);
    EXPECT_LT(HeaderOf(rgba16)->workBytes, strip + inflater + 2048);
    // 3969 tiles of 16 x 16 pixels, one at a time, and where each lies: 8 bytes in the file, 16 once read.
    EXPECT_LT(HeaderOf(hostile::TiffInTiles(1000, 16))->workBytes, 16 * 16 * 5 + 3969 * (8 + 16) + inflater + 2048);
}

// The listing needs the size alone: it never reads a JPEG's scans nor inflates a PNG's side data.
TEST(PictureHeader, TheSizeAloneIsReadNoFurtherThanItNeeds)
{
    ScopedWorkDir dir;
    const std::string scans = hostile::ProgressiveJpeg(2000, 2000, 1500);
    hostile::Write("scans.jpg", scans);
    hostile::Write("text.png", hostile::PngWithCompressedText(800, 1000, 20, 7'900'000));
    const std::optional<PictureSize> jpeg = qmk::ReadPictureSize("scans.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 2000);
    EXPECT_EQ(qmk::ReadPictureSize("text.png")->height, 1000);
    EXPECT_EQ(qmk::ReadPictureHeader(std::filesystem::path("scans.jpg"))->scans, 1500);
}

// The decode holds the file's bytes and its state throughout, and at its peak the larger of what it
// holds while it decodes and what it holds while it turns the picture: the turned copy is made once
// the decoder has let go of its coefficients.
TEST(CheckedPicture, RefusesDecodesThatWouldHoldTooMuch)
{
    // A picture of 10000 x 10000 as `edit` leaves it.
    const auto header = [](void (*edit)(qmk::PictureHeader&)) {
        qmk::PictureHeader h;
        h.size = {10000, 10000};
        edit(h);
        return h;
    };
    const auto plain = header([](qmk::PictureHeader&) {});
    // A progressive JPEG's coefficients besides the picture.
    const auto coefficients = header([](qmk::PictureHeader& h) { h.workBytes = 300'000'000; });
    // Turned by a quarter, the picture is made twice, beside what the decoder keeps until then.
    const auto turned = header([](qmk::PictureHeader& h) {
        h.turned = true;
        h.keptWhileTurning = 1'000'000;
    });
    const auto turnedCoefficients = header([](qmk::PictureHeader& h) {
        h.turned = true;
        h.workBytes = 300'000'000;
    });
    const auto file = header([](qmk::PictureHeader& h) { h.fileBytes = 20'000'000; });
    // A WebP is decoded in colour whole, then converted.
    const auto webp = header([](qmk::PictureHeader& h) { h.wholeChannels = 3; });
    const auto webpWithAlpha = header([](qmk::PictureHeader& h) { h.wholeChannels = 4; });
    const auto text = header([](qmk::PictureHeader& h) { h.sideBytes = qmk::kMaxPictureSideBytes + 1; });
    const auto tiles = header([](qmk::PictureHeader& h) { h.pieces = qmk::kMaxPicturePieces + 1; });
    constexpr int kGrey = cv::IMREAD_GRAYSCALE;
    constexpr int kColour = cv::IMREAD_COLOR;
    constexpr std::int64_t kState = qmk::kDecoderStateBytes;
    const struct {
        qmk::PictureHeader header;
        int flags;
        std::int64_t bytes;
        std::optional<std::string> refusal;
    } cases[] = {
        {plain, kGrey, 100'000'000 + kState, std::nullopt},
        {plain, kColour, 300'000'000 + kState, std::nullopt},
        {coefficients, kGrey, 400'000'000 + kState, std::nullopt},
        {coefficients, kColour, 600'000'000 + kState, "图片解码需要约573MB内存，超过512MB，不予处理"},
        {turned, kGrey, 201'000'000 + kState, std::nullopt},
        {turned, kColour, 601'000'000 + kState, "图片解码需要约574MB内存，超过512MB，不予处理"},
        {turnedCoefficients, kGrey, 400'000'000 + kState, std::nullopt},
        {turnedCoefficients, kColour, 600'000'000 + kState, "图片解码需要约573MB内存，超过512MB，不予处理"},
        {file, kGrey, 120'000'000 + kState, std::nullopt},
        {webp, kGrey, 400'000'000 + kState, std::nullopt},
        {webp, kColour, 300'000'000 + kState, std::nullopt},
        {webpWithAlpha, kColour, 700'000'000 + kState, "图片解码需要约668MB内存，超过512MB，不予处理"},
        {text, kGrey, 100'000'000 + qmk::kMaxPictureSideBytes + 1 + kState, "图片中压缩的附加数据（文字说明、色彩配置）解压后超过16MB，不予处理"},
        {tiles, kGrey, 100'000'000 + kState, "TIFF图片的分块或分条太多（100001个），超过100000个，不予处理"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qmk::DecodeBytes(c.header, c.flags), c.bytes) << c.bytes;
        EXPECT_EQ(qmk::RefusePictureHeader(c.header, c.flags), c.refusal) << c.bytes;
    }
}

// 10000 x 10000 pixels pass the pixel limit, but at 8 bytes a pixel in one strip the decoder held
// 1.2 GB for them; a 16-bit picture of a sheet's size decodes as before.
TEST(CheckedPicture, A16BitPictureIsCheckedByTheBytesItDecodesTo)
{
    ScopedWorkDir dir;
    hostile::Write("rgba16.tif", hostile::Rgba16Tiff(10000, 10000));
    hostile::Write("sheet16.tif", hostile::Rgba16Tiff(1200, 1600 / 8));
    const PeakMemoryGrowth memory;
    const qmk::CheckedPicture refused = qmk::LoadCheckedPicture("rgba16.tif", cv::IMREAD_GRAYSCALE);
    EXPECT_LT(memory.bytes(), 100 << 20);
    EXPECT_TRUE(refused.image.empty());
    EXPECT_EQ(refused.refusal, "图片解码需要约1248MB内存，超过512MB，不予处理");
    const qmk::CheckedPicture sheet = qmk::LoadCheckedPicture("sheet16.tif", cv::IMREAD_GRAYSCALE);
    EXPECT_EQ(sheet.image.size(), cv::Size(1200, 1200)) << sheet.refusal;
}
