// Thresholding, component labelling and its label order, outlines, largest region, padding, masking.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "HELP/DisjointSet.h"
#include "HELP/ImageHelpers.h"

namespace {

cv::Mat Grey(std::initializer_list<std::initializer_list<int>> rows)
{
    cv::Mat image(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), CV_8UC1);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int value : row)
            image.at<uchar>(y, x++) = static_cast<uchar>(value);
        ++y;
    }
    return image;
}

cv::Mat Labels(std::initializer_list<std::initializer_list<int>> rows)
{
    cv::Mat labels(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), CV_32S);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int value : row)
            labels.at<int>(y, x++) = value;
        ++y;
    }
    return labels;
}

bool Equal(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(a != b) == 0;
}

constexpr int S = 255;

}  // namespace

TEST(ImageHelpers, ThresholdIsStrict)
{
    cv::Mat image = Grey({{0, 19, 20, 21, 128, 255}});
    ThresholdImage(image, 20);
    EXPECT_TRUE(Equal(image, Grey({{0, 0, S, S, S, S}})));
}

TEST(ImageHelpers, LabelsFollowTheRootsNotTheFirstPixels)
{
    // The pair (2,1)-(3,1) and the pair (4,1)-(5,0) join while (3,1) is scanned; the first argument's
    // root wins the tie, so the region's root is (2,1), after the lone pixel (0,1) in raster order.
    cv::Mat image = Grey({{0, 0, 0, 0, 0, S}, {S, 0, S, S, S, 0}});
    const ComponentLabels components = LabelComponents(image);
    EXPECT_TRUE(Equal(components.labels, Labels({{-1, -1, -1, -1, -1, 1}, {0, -1, 1, 1, 1, -1}})));
    EXPECT_EQ(components.sizes, (std::vector<int>{1, 4}));
}

TEST(ImageHelpers, LabelsJoinCornerContactsAndCoverTheBorderButSkipOtherValues)
{
    cv::Mat image = Grey({{S, 0, 0, 128}, {0, S, 0, 0}, {0, 0, S, 0}, {S, 0, 0, S}});
    const ComponentLabels components = LabelComponents(image);
    EXPECT_TRUE(Equal(components.labels, Labels({{0, -1, -1, -1}, {-1, 0, -1, -1}, {-1, -1, 0, -1}, {1, -1, -1, 0}})));
    EXPECT_EQ(components.sizes, (std::vector<int>{4, 1}));
}

TEST(ImageHelpers, MinimumAreaClearsSmallerRegionsOnly)
{
    cv::Mat image = Grey({{S, S, 0, S}, {S, 0, 0, 0}});
    LabelComponents(image, 3);
    EXPECT_TRUE(Equal(image, Grey({{S, S, 0, 0}, {S, 0, 0, 0}})));
}

TEST(ImageHelpers, EmptyImageHasNoRegions)
{
    cv::Mat image = cv::Mat::zeros(3, 3, CV_8UC1);
    const ComponentLabels components = LabelComponents(image);
    EXPECT_TRUE(components.sizes.empty());
    EXPECT_EQ(cv::countNonZero(components.labels != -1), 0);
}

TEST(DisjointSet, EqualSizesKeepTheFirstRootAndLabelsFollowRootOrder)
{
    CDisjointSet set(5);
    set.Union(3, 1);  // equal sizes: 3 stays root
    set.Union(4, 2);  // equal sizes: 4 stays root
    set.Union(0, 4);  // the smaller set of 0 joins 4
    EXPECT_EQ(set.Find(1), 3);
    EXPECT_EQ(set.Find(0), 4);
    set.Finalize();
    EXPECT_EQ(set.ComponentCount(), 2);
    const int expected[5] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.LabelOf(i), expected[i]) << "element " << i;
    EXPECT_EQ(set.SizeOf(0), 2);
    EXPECT_EQ(set.SizeOf(1), 3);
}

TEST(ImageHelpers, OutlineIsTheRingInsideAndTheRingOutside)
{
    cv::Mat image = cv::Mat::zeros(7, 7, CV_8UC1);
    image(cv::Rect(2, 2, 3, 3)).setTo(S);
    cv::Mat expected = cv::Mat::zeros(7, 7, CV_8UC1);
    expected(cv::Rect(1, 1, 5, 5)).setTo(S);
    expected.at<uchar>(3, 3) = 0;
    EXPECT_TRUE(Equal(ExtractOutline(image), expected));
}

TEST(ImageHelpers, OutlineNeverMarksTheImageFrameAndIgnoresOtherValues)
{
    cv::Mat image = cv::Mat::zeros(5, 6, CV_8UC1);
    image(cv::Rect(0, 0, 3, 5)).setTo(S);
    image.at<uchar>(2, 4) = 128;
    const cv::Mat outline = ExtractOutline(image);
    // Columns 2 and 3 of the inner rows: the region's edge and the dark pixels beside it.
    cv::Mat expected = cv::Mat::zeros(5, 6, CV_8UC1);
    expected(cv::Rect(2, 1, 2, 3)).setTo(S);
    EXPECT_TRUE(Equal(outline, expected));
}

TEST(ImageHelpers, KeepLargestComponentKeepsTheLowerLabelOnTiesAndClearsOtherValues)
{
    cv::Mat tie = Grey({{S, S, 0, S, S}, {0, 0, 0, 0, 128}});
    KeepLargestComponent(tie);
    EXPECT_TRUE(Equal(tie, Grey({{S, S, 0, 0, 0}, {0, 0, 0, 0, 0}})));

    cv::Mat larger = Grey({{S, 0, 0, S, S}, {0, 0, 7, 0, S}});
    KeepLargestComponent(larger);
    EXPECT_TRUE(Equal(larger, Grey({{0, 0, 0, S, S}, {0, 0, 0, 0, S}})));
}

TEST(ImageHelpers, PadImageSurroundsTheSourceWithTheValue)
{
    const cv::Mat padded = PadImage(Grey({{1, 2}, {3, 4}}), 1, 9);
    EXPECT_TRUE(Equal(padded, Grey({{9, 9, 9, 9}, {9, 1, 2, 9}, {9, 3, 4, 9}, {9, 9, 9, 9}})));
    EXPECT_EQ(PadImage(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(5)), 2, 0).type(), CV_8UC3);
}

TEST(ImageHelpers, ApplyMaskClearsWhereALargerMaskIsZero)
{
    cv::Mat image = Grey({{10, 20}, {30, 40}});
    ApplyMask(image, Grey({{S, 0, 0}, {1, S, 0}, {0, 0, 0}}));
    EXPECT_TRUE(Equal(image, Grey({{10, 0}, {30, 40}})));
}
