// Where a sheet is found: the finders tried in the order the grading windows offer, in either window.
#include "FindSheet.h"

#include "ClosedRegionFinder.h"
#include "EdgeFittingFinder.h"
#include "SheetPlausibility.h"

#include <array>
#include <memory>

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
