// The classic equalisation table: levels map by their cumulative share, level 0 always to 0.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "HistogramEqualize.h"

TEST(HistogramEqualize, MapsLevelsByCumulativeShare)
{
    struct Case {
        const char* picture;
        int lowLevel, highLevel;  // the top half of the picture holds lowLevel, the bottom half highLevel
        int lowExpected, highExpected;
    };
    const Case cases[] = {
        // The first occupied level is not pulled down to 0 (unlike cv::equalizeHist): 127.5 rounds to 128.
        {"half 50, half 100", 50, 100, 128, 255},
        {"uniform 77", 77, 77, 255, 255},
        {"level 0 stays 0", 0, 10, 0, 255},
    };
    for (const Case& c : cases) {
        cv::Mat picture(10, 10, CV_8UC1, cv::Scalar(c.highLevel));
        picture.rowRange(0, 5).setTo(c.lowLevel);
        const cv::Mat equalized = EqualizeHistogram(picture);
        EXPECT_EQ(equalized.at<uchar>(0, 0), c.lowExpected) << c.picture;
        EXPECT_EQ(equalized.at<uchar>(9, 9), c.highExpected) << c.picture;
    }
}
