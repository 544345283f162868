// The size column of the image-folder window, read from as little of each picture as the size needs; and
// the largest pictures a teacher brings, read whole for grading.
#include "ImageListing.h"
#include "ListedPicture.h"

#include "LargestPictures.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

// The bytes this process has read from files so far, as the kernel counts them.
std::int64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::int64_t value = 0;
    while (io >> name >> value) {
        if (name == "rchar:")
            return value;
    }
    return 0;
}

} // namespace

// A progressive photo holds its frame header in its first bytes and megabytes of scans after: listing
// a folder of them on a slow stick read every scan of every photo, on the window's thread.
TEST(ListedPictureSize, ListingProgressivePhotosReadsTheirHeadsOnly)
{
    ScopedWorkDir dir;
    cv::Mat noise(2000, 1500, CV_8UC1);
    cv::randu(noise, 0, 256);
    std::vector<unsigned char> photo;
    ASSERT_TRUE(cv::imencode(".jpg", noise, photo, {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_QUALITY, 95}));
    ASSERT_GT(photo.size(), 1u << 20);
    std::filesystem::create_directory("pics");
    constexpr int kPhotos = 3;
    for (int i = 0; i < kPhotos; ++i)
        std::ofstream("pics/" + std::to_string(i) + ".jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    const std::int64_t before = BytesRead();
    for (const std::string& name : ListFolderImages("pics", kAllImageFormats))
        EXPECT_EQ(ListedPictureSize("pics/" + name), "1500*2000");
    EXPECT_LT(BytesRead() - before, kPhotos * (256 << 10));
}

// A phone photo of 48 million pixels, turned upright as its Exif block says, and an A4 page scanned at
// 600 dpi in colour are listed with their size and read whole in grey for grading.
TEST(ListedPicture, TheLargestPhotosAndScansATeacherBringsAreReadWhole)
{
    ScopedWorkDir dir;
    largest::ForEachLargestPicture([&](const largest::Picture& picture) {
        const std::string name = std::string("picture") + picture.extension;
        dir.write(name, picture.bytes);
        EXPECT_EQ(ListedPictureSize(name),
                  std::to_string(picture.upright.width) + "*" + std::to_string(picture.upright.height))
            << picture.what;
        const ListedPicture listed = LoadListedPicture(name, "");
        EXPECT_EQ(listed.refusal, "") << picture.what;
        EXPECT_TRUE(largest::ShowsUpright(listed.grey, picture)) << picture.what << ": " << listed.grey.size();
        std::filesystem::remove(name);
    });
}
