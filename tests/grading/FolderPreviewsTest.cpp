// The image-folder window's previews of a clicked row and of the threshold slider.
#include "FolderPreviews.h"

#include "CpuTime.h"
#include "HostilePictures.h"
#include "PeakMemory.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

TEST(FolderPreviews, ShowTheWorkingImageAndTheThresholdedArea)
{
    ScopedWorkDir dir;
    // A 1200-wide, 1600-high picture of grey 200, with a black 50 by 50 square whose top-left
    // corner is at column 100, row 100.
    cv::Mat picture(1600, 1200, CV_8UC1, cv::Scalar(200));
    picture(cv::Rect(100, 100, 50, 50)).setTo(0);
    cv::imwrite("sheet.png", picture);

    // Turning the whole picture is expected to give a working image 799 wide and 599 high.
    const FolderPreview working = WorkingPreview("sheet.png", "", "逆时针90度");
    EXPECT_TRUE(working.refusal.empty());
    EXPECT_EQ(working.picture.size(), cv::Size(799, 599));
    // An 800 by 400 region is expected at three quarters of its size: 800 × 0.75 = 600 and 400 ×
    // 0.75 = 300.
    const FolderPreview region = WorkingPreview("sheet.png", "0,0,800,400", "无");
    EXPECT_EQ(region.picture.size(), cv::Size(600, 300));

    // The 400 by 400 region is kept at full size. Row and column 125 fall inside the black square
    // (100 to 149) and become 0, while the grey at 300,300 becomes 255.
    const FolderPreview threshold = ThresholdPreview("sheet.png", "0,0,400,400", 50);
    ASSERT_EQ(threshold.picture.size(), cv::Size(400, 400));
    EXPECT_EQ(threshold.picture.at<unsigned char>(125, 125), 0);
    EXPECT_EQ(threshold.picture.at<unsigned char>(300, 300), 255);

    // A file that cannot be opened gives no picture, only a refusal that names it.
    const FolderPreview missing = ThresholdPreview("missing.png", "", 50);
    EXPECT_TRUE(missing.picture.empty());
    EXPECT_EQ(missing.refusal, "missing.png：图片文件无法打开");
}

TEST(FolderPreviews, PicturesNoSheetCanBeRefusedFastAndInLittleMemory)
{
    ScopedWorkDir dir;
    for (const hostile::Picture& picture : hostile::Pictures()) {
        hostile::Write(picture.name, picture.bytes);
        for (const bool threshold : {false, true}) {
            const PeakMemoryGrowth memory;
            const auto started = ProcessCpuTime();  // the picture is read on a thread of its own
            const FolderPreview preview = threshold ? ThresholdPreview(picture.name, "", 50)
                                                    : WorkingPreview(picture.name, "", "无");
            EXPECT_LT(ProcessCpuTime() - started, hostile::kRefusalWork) << picture.name;
            // 200 << 20 is 200 MiB, which is 209,715,200 bytes.
            EXPECT_LT(memory.bytes(), 200 << 20) << picture.name;
            EXPECT_TRUE(preview.picture.empty()) << picture.name;
            // Each refusal begins with the file's name and a full-width colon, and ends with the
            // refusal phrase.
            EXPECT_TRUE(preview.refusal.starts_with(picture.name + "：") && preview.refusal.ends_with("不予处理"))
                << preview.refusal;
        }
    }
}
