// Thresholding, component labelling and its label order, outlines, largest region, padding, masking.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "HELP/DisjointSet.h"
#include "HELP/ImageHelpers.h"

namespace {

cv::Mat Grey(std::initializer_list<std::initializer_list<int>> rows)
{
    // The width comes from the first row, so every row must be as long as it.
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
    // CV_32S matches the label type that LabelComponents returns, which Equal requires.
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

// The types must match too, so a label image never equals a grey image.
bool Equal(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(a != b) == 0;
}

// The only value the labelling and outline helpers treat as set.
constexpr int S = 255;

}  // namespace

// The threshold is 20: values 0 and 19 become 0, and values from 20 up become 255.
TEST(ImageHelpers, ThresholdIsStrict)
{
    cv::Mat image = Grey({{0, 19, 20, 21, 128, 255}});
    ThresholdImage(image, 20);
    EXPECT_TRUE(Equal(image, Grey({{0, 0, S, S, S, S}})));
}

// Labels are -1 off the regions; sizes holds one entry per label.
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
    // Diagonal contacts join regions and border pixels are labelled, but the 128 pixel is left
    // unlabelled.
    cv::Mat image = Grey({{S, 0, 0, 128}, {0, S, 0, 0}, {0, 0, S, 0}, {S, 0, 0, S}});
    const ComponentLabels components = LabelComponents(image);
    EXPECT_TRUE(Equal(components.labels, Labels({{0, -1, -1, -1}, {-1, 0, -1, -1}, {-1, -1, 0, -1}, {1, -1, -1, 0}})));
    EXPECT_EQ(components.sizes, (std::vector<int>{4, 1}));
}

TEST(ImageHelpers, MinimumAreaClearsSmallerRegionsOnly)
{
    cv::Mat image = Grey({{S, S, 0, S}, {S, 0, 0, 0}});
    // The three-pixel region survives a minimum of 3, while the lone pixel at (3, 0) is cleared.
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
    // Each call passes the existing root first. 0 joins 4 because its set of one is smaller than
    // 4's set of two.
    CDisjointSet set(5);
    set.Union(3, 1);  // equal sizes: 3 stays root
    set.Union(4, 2);  // equal sizes: 4 stays root
    set.Union(0, 4);  // the smaller set of 0 joins 4
    EXPECT_EQ(set.Find(1), 3);
    EXPECT_EQ(set.Find(0), 4);
    set.Finalize();
    EXPECT_EQ(set.ComponentCount(), 2);
    // Roots 3 and 4 come in that order, so the set rooted at 3 gets label 0 and the set rooted at
    // 4 gets label 1.
    const int expected[5] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.LabelOf(i), expected[i]) << "element " << i;
    EXPECT_EQ(set.SizeOf(0), 2);
    EXPECT_EQ(set.SizeOf(1), 3);
}

TEST(ImageHelpers, OutlineIsTheRingInsideAndTheRingOutside)
{
    cv::Mat image = cv::Mat::zeros(7, 7, CV_8UC1);
    // For the 3 x 3 block, the ring inside is its eight border pixels and the ring outside is the
    // 16 background pixels around it; only the centre (3, 3) is left out.
    image(cv::Rect(2, 2, 3, 3)).setTo(S);
    cv::Mat expected = cv::Mat::zeros(7, 7, CV_8UC1);
    expected(cv::Rect(1, 1, 5, 5)).setTo(S);
    expected.at<uchar>(3, 3) = 0;
    EXPECT_TRUE(Equal(ExtractOutline(image), expected));
}

TEST(ImageHelpers, OutlineNeverMarksTheImageFrameAndIgnoresOtherValues)
{
    cv::Mat image = cv::Mat::zeros(5, 6, CV_8UC1);
    // The region touches the frame on three sides, yet only row 1 to 3 of columns 2 and 3 are
    // marked, and the 128 pixel beside it is not.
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
    // Both regions hold two pixels, so the left one, with the lower label, is kept, and the 128
    // pixel becomes 0.
    cv::Mat tie = Grey({{S, S, 0, S, S}, {0, 0, 0, 0, 128}});
    KeepLargestComponent(tie);
    EXPECT_TRUE(Equal(tie, Grey({{S, S, 0, 0, 0}, {0, 0, 0, 0, 0}})));

    // The three-pixel region on the right beats the lone pixel at (0, 0), and the 7 is cleared as
    // well.
    cv::Mat larger = Grey({{S, 0, 0, S, S}, {0, 0, 7, 0, S}});
    KeepLargestComponent(larger);
    EXPECT_TRUE(Equal(larger, Grey({{0, 0, 0, S, S}, {0, 0, 0, 0, S}})));
}

TEST(ImageHelpers, PadImageSurroundsTheSourceWithTheValue)
{
    // A border of 1 with the value 9 turns the 2 x 2 image into a 4 x 4 one; the 3-channel case
    // checks that the type is kept.
    const cv::Mat padded = PadImage(Grey({{1, 2}, {3, 4}}), 1, 9);
    EXPECT_TRUE(Equal(padded, Grey({{9, 9, 9, 9}, {9, 1, 2, 9}, {9, 3, 4, 9}, {9, 9, 9, 9}})));
    EXPECT_EQ(PadImage(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(5)), 2, 0).type(), CV_8UC3);
}

TEST(ImageHelpers, ApplyMaskClearsWhereALargerMaskIsZero)
{
    cv::Mat image = Grey({{10, 20}, {30, 40}});
    // Only the mask's top-left 2 x 2 part is used. Its 1 counts as nonzero, so only the 20 is
    // cleared.
    ApplyMask(image, Grey({{S, 0, 0}, {1, S, 0}, {0, 0, 0}}));
    EXPECT_TRUE(Equal(image, Grey({{10, 0}, {30, 40}})));
}

namespace {

// Every set pixel joined with each of its nine neighbourhood pixels in raster order, as written.
ComponentLabels LabelByEveryNeighbour(const cv::Mat& image)
{
    // A zero frame lets every pixel look at all eight neighbours without bounds checks. Frame
    // pixels are never set, so numbering framed in raster order numbers the image pixels in raster
    // order too.
    cv::Mat framed = cv::Mat::zeros(image.rows + 2, image.cols + 2, CV_8UC1);
    image.copyTo(framed(cv::Rect(1, 1, image.cols, image.rows)));
    cv::Mat serial(framed.size(), CV_32S, cv::Scalar(-1));
    int count = 0;
    for (int y = 0; y < framed.rows; ++y)
        for (int x = 0; x < framed.cols; ++x)
            if (framed.at<uchar>(y, x) == 255)
                serial.at<int>(y, x) = count++;
    CDisjointSet set(count);
    for (int y = 1; y <= image.rows; ++y)
        for (int x = 1; x <= image.cols; ++x)
            if (framed.at<uchar>(y, x) == 255)
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                        if (framed.at<uchar>(ny, nx) == 255)
                            set.Union(serial.at<int>(y, x), serial.at<int>(ny, nx));
    set.Finalize();
    ComponentLabels result;
    for (int label = 0; label < set.ComponentCount(); ++label)
        result.sizes.push_back(set.SizeOf(label));
    result.labels = cv::Mat(image.size(), CV_32S, cv::Scalar(-1));
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (serial.at<int>(y + 1, x + 1) >= 0)
                result.labels.at<int>(y, x) = set.LabelOf(serial.at<int>(y + 1, x + 1));
    return result;
}

struct RandomPicture {
    cv::Size size;
    // The share of 255 pixels, as a percentage between 0 and 100.
    int setPercent;  // share of 255 pixels; the rest are 0 or, in every other row, 128
};

TEST(LabelComponents, GivesTheLabelsOfJoiningEveryNeighbourPair)
{
    const RandomPicture pictures[] = {
        {{1, 1}, 100}, {{1, 40}, 50}, {{40, 1}, 50}, {{3, 3}, 60}, {{64, 48}, 10}, {{64, 48}, 45},
        {{64, 48}, 60}, {{97, 31}, 75}, {{120, 90}, 95}, {{200, 150}, 55},
    };
    // A fixed seed gives the same pictures on every run.
    cv::RNG rng(20240531);
    for (const RandomPicture& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.size << " at " << picture.setPercent << "%");
        cv::Mat image(picture.size, CV_8UC1);
        for (int y = 0; y < image.rows; ++y)
            for (int x = 0; x < image.cols; ++x)
                image.at<uchar>(y, x) = rng.uniform(0, 100) < picture.setPercent ? 255 : y % 2 ? 128 : 0;
        const ComponentLabels expected = LabelByEveryNeighbour(image);
        cv::Mat copy = image.clone();
        const ComponentLabels actual = LabelComponents(copy);
        EXPECT_EQ(actual.sizes, expected.sizes);
        EXPECT_EQ(cv::countNonZero(actual.labels != expected.labels), 0);
    }
}

TEST(DisjointSet, ResetStartsOverWithSingleElementSets)
{
    CDisjointSet set(4);
    set.Union(0, 1);
    set.Union(2, 3);
    set.Finalize();
    // Reset(3) discards the earlier unions and leaves three single-element sets. The union of two
    // single sets then keeps 2 as the root.
    set.Reset(3);
    set.Union(2, 1);
    EXPECT_EQ(set.Find(0), 0);
    EXPECT_EQ(set.Find(1), 2);
    set.Finalize();
    EXPECT_EQ(set.ComponentCount(), 2);
    EXPECT_EQ(set.SizeOf(0), 1);
    EXPECT_EQ(set.SizeOf(1), 2);
}

} // namespace
