// Listing, processing regions, the working image and the subjective area of image-folder grading.
#include "ImageListTable.h"
#include "ImageListing.h"
#include "ProcessingRegion.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

TEST(ImageListing, ExtensionsIgnoreCaseAndEachExtensionIsSorted)
{
    ScopedWorkDir dir;
    for (const char* name : {"b.jpg", "a.JPG", "c.bmp", "d.png", "e.gif", "f.jpeg", "g.txt", "A2.Png"})
        dir.write(std::filesystem::path("pics") / name, "x");
    // A folder named like a picture is not listed.
    std::filesystem::create_directories("pics/sub.jpg"); // a folder is never a picture
    // Files are grouped by extension in the order jpg, bmp, png, gif, and sorted within each
    // group; A2.Png comes before d.png. f.jpeg and g.txt are not listed, an empty filter lists
    // nothing, and a missing folder gives an empty list.
    EXPECT_EQ(ListFolderImages("pics", "全部格式"),
              (std::vector<std::string>{"a.JPG", "b.jpg", "c.bmp", "A2.Png", "d.png", "e.gif"}));
    EXPECT_EQ(ListFolderImages("pics", "png"), (std::vector<std::string>{"A2.Png", "d.png"}));
    EXPECT_TRUE(ListFolderImages("pics", "").empty());
    EXPECT_TRUE(ListFolderImages("missing", "全部格式").empty());
}

TEST(ProcessingRegion, WorkingHeightKeepsThePicturesProportions)
{
    // The height is 600 times height over width, rounded down. For example, 600 * 3508 / 2480 =
    // 848.7 gives 848, and a zero width gives 0.
    EXPECT_EQ(WorkingHeight(2000, 3000), 900);
    EXPECT_EQ(WorkingHeight(2480, 3508), 848); // a 300-dpi A4 scan
    EXPECT_EQ(WorkingHeight(800, 600), 450);
    EXPECT_EQ(WorkingHeight(1, 1), 600);
    EXPECT_EQ(WorkingHeight(0, 100), 0);
}

TEST(ProcessingRegion, AreaIsClippedToThePictureAndNeverOutside)
{
    const cv::Size picture(1000, 800);
    struct Case {
        const char* text;
        std::optional<cv::Rect> area;
    };
    // Empty text means the whole picture. A negative origin is cut at the edge: x -50 to 250
    // becomes 0 to 250, so width 250.
    const Case cases[] = {
        {"", cv::Rect(0, 0, 1000, 800)},
        {"100,50,300,200", cv::Rect(100, 50, 300, 200)},
        {"900,700,300,300", cv::Rect(900, 700, 100, 100)},   // partly outside: clipped
        {"-50,-20,300,200", cv::Rect(0, 0, 250, 180)},
        {"1200,0,300,300", std::nullopt},                    // wholly outside
        {"10,10,0,50", std::nullopt},
        {"10,10,50", std::nullopt},                          // malformed
        {"1,2,3,4,5", cv::Rect(1, 2, 3, 4)},                 // the first four fields count
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessingArea(c.text, picture), c.area) << c.text;
    // RegionText writes the same comma form that ProcessingArea reads.
    EXPECT_EQ(RegionText(cv::Rect(100, 50, 300, 200)), "100,50,300,200");
}

TEST(ProcessingRegion, DragsAreOrderedClampedAndAcceptedAbove200)
{
    const cv::Size picture(1000, 800);
    struct Case {
        cv::Point start, end;
        cv::Rect region;
        bool accepted;
    };
    // A drag is accepted only when both width and height exceed 200: 201 x 201 passes, while 200 x
    // 300 and 300 x 200 do not. Ends are ordered, then clamped to the picture, so (1500, 900)
    // becomes (1000, 800), giving 500 x 400.
    const Case cases[] = {
        {{10, 20}, {211, 221}, {10, 20, 201, 201}, true},
        {{10, 20}, {210, 320}, {10, 20, 200, 300}, false},
        {{10, 20}, {310, 220}, {10, 20, 300, 200}, false},
        {{211, 221}, {10, 20}, {10, 20, 201, 201}, true},     // right to left, bottom to top
        {{500, 400}, {1500, 900}, {500, 400, 500, 400}, true}, // beyond the picture: clamped
        {{-30, -30}, {300, 300}, {0, 0, 300, 300}, true},
    };
    for (const Case& c : cases) {
        const RegionDrag drag = FinishRegionDrag(c.start, c.end, picture);
        EXPECT_EQ(drag.region, c.region);
        EXPECT_EQ(drag.accepted, c.accepted) << c.region;
    }
}

TEST(ProcessingRegion, SubjectiveAreaIsMappedBackToPicturePixels)
{
    // A 600 x 450 working image made from the region (100, 200, 1200, 900) of a 1500 x 1500 picture:
    // working rows scale by 2 and move down by 200.
    const CornerList corners{cv::Point(10, 100), cv::Point(10, 300), cv::Point(500, 100), cv::Point(500, 310)};
    const cv::Rect area(100, 200, 1200, 900);
    const cv::Size picture(1500, 1500);
    // The smallest corner row, 100, maps to 100 * 2 + 200 = 400, so part 2 runs over the full
    // width from the top to row 400.
    EXPECT_EQ(SubjectiveArea(2, corners, area, 450, picture), cv::Rect(0, 0, 1500, 400));
    // The largest corner row, 310, maps to 820, so part 3 runs from 820 to the bottom, 1500 - 820
    // = 680 rows.
    EXPECT_EQ(SubjectiveArea(3, corners, area, 450, picture), cv::Rect(0, 820, 1500, 680));
    EXPECT_EQ(SubjectiveArea(0, corners, area, 450, picture), std::nullopt);
    EXPECT_EQ(SubjectiveArea(1, corners, area, 450, picture), std::nullopt);
    const CornerList atTop{cv::Point(0, 0), cv::Point(0, 300), cv::Point(9, 0), cv::Point(9, 300)};
    // Corners on row 0 leave no band above them, so part 2 has no area.
    EXPECT_EQ(SubjectiveArea(2, atTop, cv::Rect(0, 0, 1500, 1500), 450, picture), std::nullopt);
}

TEST(ImageListTable, CountsFollowTheStatusesAndSequenceNumbersKeepTheirGaps)
{
    ImageListTable list;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        list.append(name, std::string("pics/") + name, "10*20");
    list.setCell(0, ImageListTable::kStatus, "成功");
    list.setCell(1, ImageListTable::kStatus, "失败");
    list.setCell(2, ImageListTable::kStatus, "成功");
    // A row without a status counts as unprocessed.
    auto counts = list.counts();
    EXPECT_EQ(counts.total, 4);
    EXPECT_EQ(counts.succeeded, 2);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.unprocessed, 1);

    // Rows a and c succeeded and are removed, so b and d keep sequences 2 and 4.
    list.removeSucceeded();
    list.append("e.jpg", "pics/e.jpg", "");
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cell(0, ImageListTable::kSequence), "2");
    EXPECT_EQ(list.cell(1, ImageListTable::kSequence), "4");
    EXPECT_EQ(list.cell(2, ImageListTable::kSequence), "3"); // row count + 1, whatever went before
    // Reading a row past the end gives an empty cell.
    EXPECT_EQ(list.cell(9, ImageListTable::kPath), "");
    // Sets the region text of every row.
    list.setRegionOfAll("1,2,300,400");
    EXPECT_EQ(list.cell(2, ImageListTable::kRegion), "1,2,300,400");
}
