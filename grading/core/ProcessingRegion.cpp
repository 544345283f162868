// The geometry of image-folder grading: processing regions, the working image and the subjective area.
#include "ProcessingRegion.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

int WorkingHeight(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // The product is taken in long long so a tall picture cannot overflow int. Example: 2480 x
    // 3508 gives 3508 * 600 / 2480 = 848, truncated.
    return static_cast<int>(static_cast<long long>(height) * kWorkingWidth / width);
}

std::optional<cv::Rect> ParseRegionText(std::string_view text)
{
    int values[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        // from_chars does not skip spaces, so they are skipped here on both sides of each number.
        while (at < end && *at == ' ')
            ++at;
        auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
        while (at < end && *at == ' ')
            ++at;
        // A comma is needed only between values; text after the fourth value is ignored, so
        // "1,2,3,4,5" gives (1,2,3,4).
        if (i < 3) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
    }
    // Values are not checked for range here; ProcessingArea clips the rectangle to the picture.
    return cv::Rect(values[0], values[1], values[2], values[3]);
}

std::string RegionText(const cv::Rect& region)
{
    // Four ints with three commas need at most 47 characters, so 64 bytes always hold them.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", region.x, region.y, region.width, region.height);
    return text;
}

std::optional<cv::Rect> ProcessingArea(std::string_view regionText, cv::Size picture)
{
    const cv::Rect whole(0, 0, picture.width, picture.height);
    if (regionText.empty())
        return whole.empty() ? std::nullopt : std::optional<cv::Rect>(whole);
    const std::optional<cv::Rect> region = ParseRegionText(regionText);
    if (!region)
        return std::nullopt;
    // Example: "100,100,5000,200" on a 2480 x 3508 picture clips to (100,100,2380,200).
    const cv::Rect clipped = *region & whole;
    if (clipped.empty())
        return std::nullopt;
    return clipped;
}

RegionDrag FinishRegionDrag(cv::Point start, cv::Point end, cv::Size picture)
{
    // Example: a drag from (2600,50) to (300,400) on a picture 2480 wide gives left 300 and right
    // 2480. The region is 2180 x 350, so it is accepted.
    const int left = std::clamp(std::min(start.x, end.x), 0, picture.width);
    const int right = std::clamp(std::max(start.x, end.x), 0, picture.width);
    const int top = std::clamp(std::min(start.y, end.y), 0, picture.height);
    const int bottom = std::clamp(std::max(start.y, end.y), 0, picture.height);
    RegionDrag drag;
    drag.region = cv::Rect(left, top, right - left, bottom - top);
    // The test is strict, so a side of exactly 200 pixels is refused.
    drag.accepted = drag.region.width > kMinimumRegionSide && drag.region.height > kMinimumRegionSide;
    return drag;
}

bool CutsSubjectiveArea(int mode)
{
    return mode == static_cast<int>(SubjectiveMode::AboveSheet) || mode == static_cast<int>(SubjectiveMode::BelowSheet);
}

std::optional<cv::Rect> SubjectiveArea(int mode, const CornerList& corners, const cv::Rect& area, int workingHeight,
                                       cv::Size picture)
{
    // The check on workingHeight also keeps the division below from dividing by zero.
    if (!CutsSubjectiveArea(mode) || workingHeight <= 0 || picture.empty())
        return std::nullopt;
    // Only y is compared: ties give the first corner as highest and the last as lowest.
    const auto [topmost, bottommost] = std::minmax_element(corners.begin(), corners.end(),
                                                       [](const cv::Point& a, const cv::Point& b) { return a.y < b.y; });
    const bool above = mode == static_cast<int>(SubjectiveMode::AboveSheet);
    const int workingRow = above ? topmost->y : bottommost->y;
    // The working row is scaled back and offset by the area. Example: area y 100, height 3000,
    // working height 600 and corner y 120 give 100 + 120 * 3000 / 600 = 700.
    const long long pictureRow = area.y + static_cast<long long>(workingRow) * area.height / workingHeight;
    // The clamp keeps the boundary within the picture, so the height of the cut is never negative.
    const int boundary = static_cast<int>(std::clamp<long long>(pictureRow, 0, picture.height));
    const cv::Rect cut = above ? cv::Rect(0, 0, picture.width, boundary)
                               : cv::Rect(0, boundary, picture.width, picture.height - boundary);
    // A boundary at row 0 for above, or at the picture height for below, leaves nothing, which
    // gives none.
    if (cut.empty())
        return std::nullopt;
    return cut;
}
