// What a checked load opens and decodes: a regular file, opened without waiting; the bytes its check
// passed, whatever happens to the file meanwhile; a GIF through Qt's reader.
#include "CheckedPicture.h"
#include "DecodeMemoryBudget.h"

#include "EventLoopTurns.h"
#include "GifPictures.h"
#include "HostilePictures.h"
#include "PeakMemory.h"
#include "PictureHeader.h"
#include "ScopedWorkDir.h"
#include "WithoutWaiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <vector>

#include <sys/stat.h>

#include <opencv2/imgproc.hpp>

// A named pipe opened for reading waits for a writer, on the window's thread where the region window
// asks for a picture's size. A path that is no regular file is opened without waiting and refused.
TEST(CheckedPicture, APathThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ScopedWorkDir dir;
    ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
    std::filesystem::create_directory("folder.png");
    for (const char* path : {"pipe.png", "folder.png"}) {
        const std::optional<std::optional<qmk::PictureSize>> size =
            WithoutWaiting<std::optional<qmk::PictureSize>>([path] { return qmk::ReadPictureSize(path); }, "pipe.png");
        EXPECT_TRUE(size && !*size) << path << (size ? ": a size" : ": still waiting");
        const std::optional<qmk::CheckedPicture> picture = WithoutWaiting<qmk::CheckedPicture>(
            [path] { return qmk::LoadCheckedPicture(path, cv::IMREAD_GRAYSCALE); }, "pipe.png");
        ASSERT_TRUE(picture) << path;
        EXPECT_TRUE(picture->image.empty()) << path;
        EXPECT_EQ(picture->refusal, "图片路径不是普通文件（可能是管道、设备或文件夹），不予处理") << path;
    }
}

// The image library here reads no GIF; Qt's reader does, within the same checks and budget. A GIF gives
// the pixels of its first frame, a transparent one its palette colour, in grey or in BGR as the image
// library gives the other formats; also an A4 page scanned at 600 dpi, whose 32-bit picture is beyond
// Qt's own allocation limit.
TEST(CheckedPicture, AGifDecodesToThePixelsOfItsFirstFrame)
{
    ScopedWorkDir dir;
    cv::Mat sheet(230, 370, CV_8UC1);
    cv::randu(sheet, 0, 256);
    const cv::Mat later(230, 370, CV_8UC1, cv::Scalar(9));
    const cv::Mat page(7016, 4960, CV_8UC1, cv::Scalar(200));
    const struct {
        const char* name;
        std::string bytes;
        cv::Mat first;
    } cases[] = {
        {"sheet.gif", gif::GreyGif(sheet), sheet},
        {"frames.gif", gif::GreyGif(370, 230, {{sheet}, {later}}), sheet},
        {"transparent.gif", gif::GreyGif(370, 230, {{sheet, 0, sheet.at<unsigned char>(0, 0)}}), sheet},
        {"a4-600dpi.gif", gif::GreyGif(page), page},
    };
    for (const auto& c : cases) {
        hostile::Write(c.name, c.bytes);
        cv::Mat colour;
        cv::cvtColor(c.first, colour, cv::COLOR_GRAY2BGR);
        for (const auto& [flags, expected] : {std::pair{cv::IMREAD_GRAYSCALE, c.first}, std::pair{cv::IMREAD_COLOR, colour}}) {
            const qmk::CheckedPicture picture = qmk::LoadCheckedPicture(c.name, flags);
            ASSERT_EQ(picture.image.size(), expected.size()) << c.name << " " << picture.refusal;
            EXPECT_EQ(picture.image.type(), expected.type()) << c.name;
            EXPECT_EQ(cv::norm(picture.image, expected, cv::NORM_INF), 0) << c.name;
        }
    }
}

// A sheet picture's check passes, and its decode waits for its turn while the budget is taken. Put in
// its place meanwhile, a picture the check refuses is not what comes back: the decode reads the file
// it opened. Written over in place, the file's new bytes are checked again before they are decoded,
// also against the memory reserved for the picture checked. Grown, even to gigabytes, it is read no
// further than the bytes checked and one more.
TEST(CheckedPicture, APictureChangedWhileItsDecodeWaitsIsNeverDecodedUnchecked)
{
    ScopedWorkDir dir;
    const auto encoded = [](const cv::Mat& picture) {
        std::vector<unsigned char> bytes;
        cv::imencode(".png", picture, bytes, {cv::IMWRITE_PNG_COMPRESSION, 9});
        return std::string(bytes.begin(), bytes.end());
    };
    cv::Mat noise(230, 370, CV_8UC1);  // a sheet picture that compresses poorly
    cv::randu(noise, 0, 256);
    const std::string sheet = encoded(noise);
    const std::string thin = encoded(cv::Mat(3000, 1, CV_8UC1, cv::Scalar(200)));  // no sheet's proportions
    const std::string larger = encoded(cv::Mat(3000, 2000, CV_8UC1, cv::Scalar(200)));  // fewer bytes, more pixels
    ASSERT_LT(larger.size(), sheet.size());
    const std::string changed = "图片文件在等待解码时被改动，不予处理";
    const struct {
        const char* what;
        std::function<void()> change;
        cv::Size decoded;
        std::string refusal;
    } cases[] = {
        {"put in its place",
         [&] {
             hostile::Write("thin.png", thin);
             std::filesystem::rename("thin.png", "sheet.png");
         },
         {370, 230}, ""},
        {"written over", [&] { hostile::Write("sheet.png", thin); }, {}, changed},
        {"written over by a picture that costs more", [&] { hostile::Write("sheet.png", larger); }, {}, changed},
        {"grown to 3 GB", [] { std::filesystem::resize_file("sheet.png", std::uintmax_t(3) << 30); }, {}, changed},
    };
    for (const auto& c : cases) {
        hostile::Write("sheet.png", sheet);
        std::future<qmk::CheckedPicture> decode;  // ends once the budget held here is given back
        std::optional<qmk::DecodeMemoryBudget::Reservation> everything =
            qmk::ProcessDecodeBudget().reserve(qmk::ProcessDecodeBudget().capacity());
        ASSERT_TRUE(everything);
        decode = std::async(std::launch::async, [] { return qmk::LoadCheckedPicture("sheet.png", cv::IMREAD_GRAYSCALE); });
        // Once the decode waits for its share of the budget, its check has passed.
        ASSERT_TRUE(RunEventsUntil([] { return qmk::ProcessDecodeBudget().waiting() > 0; }, std::chrono::minutes(1)))
            << c.what;
        c.change();
        const PeakMemoryGrowth memory;
        everything.reset();
        const qmk::CheckedPicture picture = decode.get();
        EXPECT_EQ(picture.image.size(), c.decoded) << c.what;
        EXPECT_EQ(picture.refusal, c.refusal) << c.what;
        EXPECT_LT(memory.bytes(), 16 << 20) << c.what;
    }
}

// The decode holds the file's bytes, so a file larger than a decode may hold is refused before it is
// read: here a sheet picture followed by a hole that takes neither disk nor memory.
TEST(CheckedPicture, AFileLargerThanADecodeMayHoldIsRefusedUnread)
{
    ScopedWorkDir dir;
    cv::imwrite("sheet.png", cv::Mat(230, 370, CV_8UC1, cv::Scalar(100)));
    std::filesystem::resize_file("sheet.png", qmk::kMaxDecodeBytes + 1);
    const PeakMemoryGrowth memory;
    const qmk::CheckedPicture picture = qmk::LoadCheckedPicture("sheet.png", cv::IMREAD_GRAYSCALE);
    EXPECT_LT(memory.bytes(), 16 << 20);
    EXPECT_TRUE(picture.image.empty());
    EXPECT_EQ(picture.refusal, "图片文件太大（513MB），超过512MB，不予处理");
}
