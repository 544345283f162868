// What a checked load decodes: the bytes its check passed, whatever happens to the file meanwhile.
#include "CheckedPicture.h"
#include "DecodeMemoryBudget.h"

#include "HostilePictures.h"
#include "PeakMemory.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

namespace {

// Once a decode waits for its share of the budget, its check has passed.
bool DecodeWaitsForItsTurn()
{
    const auto backstop = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (qmk::ProcessDecodeBudget().waiting() == 0) {
        if (std::chrono::steady_clock::now() > backstop)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// A sheet picture's check passes, and its decode waits for its turn while the budget is taken. Put in
// its place meanwhile, a picture the check refuses is not what comes back: the decode reads the file
// it opened. Written over in place, the file's new bytes are checked again before they are decoded.
TEST(CheckedPicture, APictureReplacedWhileItsDecodeWaitsIsNeverDecodedUnchecked)
{
    ScopedWorkDir dir;
    std::vector<unsigned char> thin;  // no sheet's proportions
    cv::imencode(".png", cv::Mat(3000, 1, CV_8UC1, cv::Scalar(200)), thin);
    const struct {
        const char* what;
        bool inPlace;
        cv::Size decoded;
        std::string refusal;
    } cases[] = {
        {"put in its place", false, {370, 230}, ""},
        {"written over", true, {}, "图片文件在等待解码时被改动，不予处理"},
    };
    for (const auto& c : cases) {
        cv::imwrite("sheet.png", cv::Mat(230, 370, CV_8UC1, cv::Scalar(100)));
        std::future<qmk::CheckedPicture> decode;  // ends once the budget held here is given back
        std::optional<qmk::DecodeMemoryBudget::Reservation> everything =
            qmk::ProcessDecodeBudget().reserve(qmk::ProcessDecodeBudget().capacity());
        ASSERT_TRUE(everything);
        decode = std::async(std::launch::async, [] { return qmk::LoadCheckedPicture("sheet.png", cv::IMREAD_GRAYSCALE); });
        ASSERT_TRUE(DecodeWaitsForItsTurn()) << c.what;
        const std::string bytes(thin.begin(), thin.end());
        if (c.inPlace) {
            hostile::Write("sheet.png", bytes);
        } else {
            hostile::Write("thin.png", bytes);
            std::filesystem::rename("thin.png", "sheet.png");
        }
        everything.reset();
        const qmk::CheckedPicture picture = decode.get();
        EXPECT_EQ(picture.image.size(), c.decoded) << c.what;
        EXPECT_EQ(picture.refusal, c.refusal) << c.what;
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
