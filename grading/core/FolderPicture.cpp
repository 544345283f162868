// One listed picture on its way to a sheet: processing area, working image and the finder strategy.
#include "FolderPicture.h"

#include "ClosedRegionFinder.h"
#include "EdgeFittingFinder.h"
#include "ProcessingRegion.h"
#include "SheetPlausibility.h"
#include "SheetWarp.h"

#include <array>
#include <memory>

#include <opencv2/imgproc.hpp>

std::optional<WorkingPicture> ScaleToWorkingSize(const cv::Mat& grey, std::string_view regionText)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return std::nullopt;
    const std::optional<cv::Rect> area = ProcessingArea(regionText, grey.size());
    if (!area)
        return std::nullopt;
    WorkingPicture picture;
    picture.area = *area;
    const int height = WorkingHeight(area->width, area->height);
    if (height <= 0)
        return std::nullopt;
    cv::resize(grey(*area), picture.working, cv::Size(kWorkingWidth, height), 0, 0, cv::INTER_LINEAR);
    return picture;
}

std::optional<WorkingPicture> PrepareWorkingPicture(const cv::Mat& grey, std::string_view regionText)
{
    std::optional<WorkingPicture> picture = ScaleToWorkingSize(grey, regionText);
    if (picture) {
        cv::erode(picture->working, picture->working, cv::Mat());
        cv::dilate(picture->working, picture->working, cv::Mat());
    }
    return picture;
}

SheetFinders SheetFinders::Recognition()
{
    auto edgeFinder = std::make_shared<EdgeFittingFinder>();
    SheetFinders finders;
    finders.edgeFitting = [edgeFinder](const cv::Mat& working, int sensitivity, CornerList& corners,
                                       RecognitionSink& sink) {
        // The margins stay 0: with a region the working image already is the region.
        const EdgeFitParams params = FolderEdgeFitParams(sensitivity, working.size(), EdgeFitMargins{});
        return LocateCardEdgeFittingEx(*edgeFinder, working, corners, params, sink);
    };
    finders.closedRegion = [](const cv::Mat& working, int, CornerList& corners, RecognitionSink&) {
        // The finder blanks the picture outside the sheet; a second finder must get it untouched.
        cv::Mat scratch = working.clone();
        return LocateCardClosedRegionEx(scratch, corners, NullRecognitionSink());
    };
    return finders;
}

std::optional<FoundSheet> FindSheet(int algorithm, const cv::Mat& working, int sensitivity,
                                    const SheetFinders& finders, const Card* layout, RecognitionSink& sink)
{
    using Kind = SheetFinderKind;
    std::array<std::optional<Kind>, 2> order{};
    switch (algorithm) {
    case 0: order = {Kind::EdgeFitting, std::nullopt}; break;
    case 1: order = {Kind::EdgeFitting, Kind::ClosedRegion}; break;
    case 2: order = {Kind::ClosedRegion, std::nullopt}; break;
    default: order = {Kind::ClosedRegion, Kind::EdgeFitting}; break;
    }
    std::optional<int> lastRefusal;
    for (const std::optional<Kind> kind : order) {
        if (!kind)
            continue;
        const SheetFinders::Finder& finder = *kind == Kind::EdgeFitting ? finders.edgeFitting : finders.closedRegion;
        if (!finder)
            continue;
        FoundSheet found;
        found.finder = *kind;
        found.sheet = finder(working, sensitivity, found.corners, sink);
        if (found.sheet.empty())
            continue;
        if (const std::optional<int> refusal =
                layout ? qmk::SheetRefusal(working, found.corners, found.sheet, *layout, sensitivity) : std::nullopt) {
            if (refusal != lastRefusal) // the teacher is told a reason once, whichever finders met it
                sink.status(*refusal);
            lastRefusal = refusal;
            continue;
        }
        return found;
    }
    return std::nullopt;
}

cv::Mat RotateForDisplay(const cv::Mat& working, std::string_view rotation)
{
    // Counter-clockwise turns as the list names them, clockwise as RotateImage takes them.
    struct Turn {
        std::string_view item;
        double clockwiseDegrees;
    };
    static constexpr std::array<Turn, 3> kTurns{{{"逆时针90度", 270}, {"逆时针180度", 180}, {"逆时针270度", 90}}};
    for (const Turn& turn : kTurns) {
        if (turn.item == rotation)
            return RotateImage(working, turn.clockwiseDegrees, 0);
    }
    return working;
}
