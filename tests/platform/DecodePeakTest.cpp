// The decode memory the checks count for a JPEG and a GIF, against the peaks their decoders were
// measured to hold.
#include "CheckedPicture.h"
#include "PictureHeader.h"

#include "GifPictures.h"
#include "OrientedPictures.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// How a JPEG is coded, as its frame header and first scan tell it.
struct JpegCoding {
    unsigned char frame;                        // 0xC0 baseline, 0xC2 progressive, 0xCA arithmetic progressive
    std::vector<std::pair<int, int>> sampling;  // each component's horizontal and vertical sampling
    int firstScanComponents;                    // fewer than the frame's: a scan for each component
    bool restarts = false;
};

const JpegCoding kBaseline420{0xC0, {{2, 2}, {1, 1}, {1, 1}}, 3};
const JpegCoding kBaseline422{0xC0, {{2, 1}, {1, 1}, {1, 1}}, 3};
const JpegCoding kBaseline444{0xC0, {{1, 1}, {1, 1}, {1, 1}}, 3};
const JpegCoding kProgressive420{0xC2, {{2, 2}, {1, 1}, {1, 1}}, 3};
const JpegCoding kProgressive444{0xC2, {{1, 1}, {1, 1}, {1, 1}}, 3};
const JpegCoding kRestartsProgressive420{0xC2, {{2, 2}, {1, 1}, {1, 1}}, 3, true};
const JpegCoding kArithmeticProgressive420{0xCA, {{2, 2}, {1, 1}, {1, 1}}, 3};
const JpegCoding kScanPerComponent420{0xC0, {{2, 2}, {1, 1}, {1, 1}}, 1};
const JpegCoding kGreyBaseline{0xC0, {{1, 1}}, 1};
const JpegCoding kGreyProgressive{0xC2, {{1, 1}}, 1};
const JpegCoding kCmykBaseline{0xC0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 4};
const JpegCoding kCmykProgressive{0xC2, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 4};
const JpegCoding kYcckBaseline{0xC0, {{2, 2}, {1, 1}, {1, 1}, {2, 2}}, 4};
const JpegCoding kYcckProgressive{0xC2, {{2, 2}, {1, 1}, {1, 1}, {2, 2}}, 4};

std::string Be16(int value)
{
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The segments of a JPEG of `width` x `height` coded as `coding`, as a camera writes them: an Exif
// block turning it by a quarter where `turned`, the frame header, the first scan's header, and
// `app1AfterScan` APP1 segments of 60,000 bytes after it. No picture data: what the check reads.
std::string JpegSegments(int width, int height, const JpegCoding& coding, bool turned, int app1AfterScan = 0)
{
    const auto components = static_cast<int>(coding.sampling.size());
    std::string jpeg("\xFF\xD8", 2);
    if (turned)
        jpeg += oriented::App1(std::string("Exif\0\0", 6) + oriented::ExifBlock(6));
    if (coding.restarts)
        jpeg += std::string("\xFF\xDD\x00\x04\x00\x40", 6);
    jpeg += std::string{'\xFF', static_cast<char>(coding.frame)} + Be16(8 + 3 * components) + '\x08' + Be16(height)
            + Be16(width) + static_cast<char>(components);
    for (int c = 0; c < components; ++c) {
        const auto [horizontal, vertical] = coding.sampling[static_cast<std::size_t>(c)];
        jpeg += {static_cast<char>(c + 1), static_cast<char>(horizontal << 4 | vertical), '\0'};
    }
    jpeg += "\xFF\xDA" + Be16(6 + 2 * coding.firstScanComponents) + static_cast<char>(coding.firstScanComponents);
    for (int c = 0; c < coding.firstScanComponents; ++c)
        jpeg += {static_cast<char>(c + 1), '\0'};
    jpeg += std::string("\x00\x3F\x00", 3);
    for (int i = 0; i < app1AfterScan; ++i)
        jpeg += oriented::App1(std::string("Exif\0\0", 6) + std::string(60'000 - 6, 'x'));
    return jpeg + "\xFF\xD9";
}

} // namespace

// Measured: the peak heap of cv::imdecode (OpenCV 4.6 over libjpeg-turbo 2.1) decoding the bytes of a
// JPEG of each kind, made by libjpeg at the phone's sizes of 48 and 64 million pixels, besides the
// bytes themselves. Counted: what the check counts from the header alone, besides the file's bytes;
// never below the peak, and at most 256 KB above it. A phone photo of 64 million pixels turned by its
// Exif block is turned once the decoder has let go of its coefficients, so it opens in colour.
TEST(DecodePeak, AJpegIsCountedByWhatItsDecoderHoldsAtItsPeak)
{
    constexpr int kColour = cv::IMREAD_COLOR;
    constexpr int kGrey = cv::IMREAD_GRAYSCALE;
    constexpr std::int64_t kAbovePeak = 256 << 10;
    const struct {
        const char* what;
        std::string jpeg;
        int flags;
        std::int64_t peak;
    } cases[] = {
        {"64 MP progressive 4:2:0 turned", JpegSegments(9248, 6936, kProgressive420, true), kColour, 385'483'736},
        {"64 MP progressive 4:2:0 turned", JpegSegments(9248, 6936, kProgressive420, true), kGrey, 257'103'976},
        {"64 MP progressive 4:2:0", JpegSegments(9248, 6936, kProgressive420, false), kColour, 385'483'440},
        {"64 MP progressive 4:2:0", JpegSegments(9248, 6936, kProgressive420, false), kGrey, 257'103'680},
        {"48 MP progressive 4:2:0 turned", JpegSegments(8000, 6000, kProgressive420, true), kColour, 288'346'808},
        {"48 MP progressive 4:2:0 turned", JpegSegments(8000, 6000, kProgressive420, true), kGrey, 192'264'520},
        {"48 MP progressive 4:2:0", JpegSegments(8000, 6000, kProgressive420, false), kColour, 288'346'512},
        {"48 MP progressive 4:2:0", JpegSegments(8000, 6000, kProgressive420, false), kGrey, 192'264'224},
        {"64 MP baseline 4:2:0 turned", JpegSegments(9248, 6936, kBaseline420, true), kColour, 384'869'016},
        {"64 MP baseline 4:2:0 turned", JpegSegments(9248, 6936, kBaseline420, true), kGrey, 128'295'576},
        {"64 MP baseline 4:2:0", JpegSegments(9248, 6936, kBaseline420, false), kColour, 192'809'264},
        {"64 MP baseline 4:2:0", JpegSegments(9248, 6936, kBaseline420, false), kGrey, 64'429'504},
        {"48 MP baseline 4:2:0 turned", JpegSegments(8000, 6000, kBaseline420, true), kColour, 288'006'808},
        {"48 MP baseline 4:2:0", JpegSegments(8000, 6000, kBaseline420, false), kColour, 144'329'648},
        {"64 MP baseline 4:2:2", JpegSegments(9248, 6936, kBaseline422, false), kColour, 192'660'656},
        {"64 MP baseline 4:4:4", JpegSegments(9248, 6936, kBaseline444, false), kColour, 192'715'712},
        {"64 MP progressive 4:4:4", JpegSegments(9248, 6936, kProgressive444, false), kColour, 577'610'792},
        {"64 MP progressive 4:4:4", JpegSegments(9248, 6936, kProgressive444, false), kGrey, 449'324'072},
        {"64 MP with restart markers", JpegSegments(9248, 6936, kRestartsProgressive420, false), kColour, 385'483'440},
        {"64 MP arithmetic progressive", JpegSegments(9248, 6936, kArithmeticProgressive420, false), kColour, 385'483'096},
        {"64 MP a scan per component", JpegSegments(9248, 6936, kScanPerComponent420, false), kColour, 385'483'440},
        {"64 MP grey baseline", JpegSegments(9248, 6936, kGreyBaseline, false), kGrey, 64'279'864},
        {"64 MP grey baseline", JpegSegments(9248, 6936, kGreyBaseline, false), kColour, 192'566'584},
        {"64 MP grey progressive", JpegSegments(9248, 6936, kGreyProgressive, false), kGrey, 192'569'328},
        {"64 MP grey progressive", JpegSegments(9248, 6936, kGreyProgressive, false), kColour, 320'856'048},
        {"64 MP cmyk baseline", JpegSegments(9248, 6936, kCmykBaseline, false), kColour, 192'789'760},
        {"64 MP cmyk progressive", JpegSegments(9248, 6936, kCmykProgressive, false), kColour, 705'987'648},
        {"64 MP cmyk progressive", JpegSegments(9248, 6936, kCmykProgressive, false), kGrey, 577'700'928},
        {"64 MP ycck baseline", JpegSegments(9248, 6936, kYcckBaseline, false), kColour, 193'001'424},
        {"64 MP ycck progressive", JpegSegments(9248, 6936, kYcckProgressive, false), kColour, 514'128'008},
        // The decoder keeps every APP1 segment, also those after the scan.
        {"12 MP baseline with 6 MB of APP1 after its scan", JpegSegments(4000, 3000, kBaseline420, false, 100), kColour, 42'188'304},
        {"12 MP baseline with 6 MB of APP1 after its scan", JpegSegments(4000, 3000, kBaseline420, false, 100), kGrey, 18'145'184},
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> header =
            qmk::ReadPictureHeader(std::span(reinterpret_cast<const unsigned char*>(c.jpeg.data()), c.jpeg.size()));
        ASSERT_TRUE(header) << c.what;
        const std::int64_t counted = qmk::DecodeBytes(*header, c.flags) - header->fileBytes;
        EXPECT_GE(counted, c.peak) << c.what << (c.flags == kColour ? " in colour" : " in grey");
        EXPECT_LE(counted, c.peak + kAbovePeak) << c.what << (c.flags == kColour ? " in colour" : " in grey");
    }
    const std::string phonePhoto = cases[0].jpeg;
    const std::optional<qmk::PictureHeader> header =
        qmk::ReadPictureHeader(std::span(reinterpret_cast<const unsigned char*>(phonePhoto.data()), phonePhoto.size()));
    EXPECT_EQ(qmk::RefusePictureHeader(*header, kColour), std::nullopt);
}

// Measured: the peak heap of DecodeGif (Qt 6.4's reader, then the conversion) decoding the bytes of a
// GIF of one frame, besides the bytes themselves, where the frame leaves what it covers as it is and
// where it asks for it to be restored afterwards (disposal 3), for which the reader copies it first.
// Counted: never below the peak, and at most that copy (4 bytes a pixel) and 256 KB above it: the copy
// is counted for every GIF. A GIF of 100 million pixels holds more than a decode may.
TEST(DecodePeak, AGifIsCountedByWhatQtsReaderHoldsAtItsPeak)
{
    constexpr int kColour = cv::IMREAD_COLOR;
    constexpr int kGrey = cv::IMREAD_GRAYSCALE;
    const struct {
        const char* what;
        int width;
        int height;
        int flags;
        std::int64_t peak;
    } cases[] = {
        {"A4 at 600 dpi", 4960, 7016, kGrey, 173'998'320},
        {"A4 at 600 dpi restored", 4960, 7016, kColour, 278'448'528},
        {"6 MP", 2000, 3000, kGrey, 30'001'384},
        {"6 MP", 2000, 3000, kColour, 42'000'352},
        {"6 MP restored", 2000, 3000, kGrey, 48'051'648},
        {"6 MP restored", 2000, 3000, kColour, 48'052'264},
    };
    const auto header = [](int width, int height) {
        const std::string gif = "GIF89a" + gif::Le16(width) + gif::Le16(height) + std::string(3, '\0');
        return qmk::ReadPictureHeader(std::span(reinterpret_cast<const unsigned char*>(gif.data()), gif.size()));
    };
    for (const auto& c : cases) {
        const std::optional<qmk::PictureHeader> gif = header(c.width, c.height);
        ASSERT_TRUE(gif) << c.what;
        const std::int64_t counted = qmk::DecodeBytes(*gif, c.flags) - gif->fileBytes;
        const std::int64_t restoreCopy = std::int64_t(4) * c.width * c.height;
        EXPECT_GE(counted, c.peak) << c.what << (c.flags == kColour ? " in colour" : " in grey");
        EXPECT_LE(counted, c.peak + restoreCopy + (256 << 10)) << c.what << (c.flags == kColour ? " in colour" : " in grey");
        EXPECT_EQ(qmk::RefusePictureHeader(*gif, c.flags), std::nullopt) << c.what;
    }
    EXPECT_EQ(qmk::RefusePictureHeader(*header(10000, 10000), kGrey), "图片解码需要约859MB内存，超过512MB，不予处理");
}
