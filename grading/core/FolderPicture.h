// One listed picture on its way to a sheet: processing area, working image and the finder strategy.
#pragma once

#include "CornerList.h"
#include "RecognitionStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

class Card;

// The working image the finders search: the processing area scaled to kWorkingWidth x WorkingHeight,
// then eroded and dilated once (3 x 3) to clear specks.
struct WorkingPicture {
    cv::Rect area;     // the processing area in picture pixels
    cv::Mat working;   // 8-bit grey
};
// None when the region lies wholly outside the picture.
std::optional<WorkingPicture> PrepareWorkingPicture(const cv::Mat& grey, std::string_view regionText);
// The same scaled picture without the erosion and dilation, as the previews show it.
std::optional<WorkingPicture> ScaleToWorkingSize(const cv::Mat& grey, std::string_view regionText);

// The two sheet finders as the worker calls them; tests put their own in.
struct SheetFinders {
    using Finder = std::function<cv::Mat(const cv::Mat& working, int sensitivity, CornerList& corners,
                                         RecognitionSink& sink)>;
    Finder edgeFitting;
    Finder closedRegion;

    // The recognition engine's finders; the edge-fitting one keeps its scratch images between calls, so
    // one set serves one thread.
    static SheetFinders Recognition();
};

enum class SheetFinderKind { EdgeFitting, ClosedRegion };

struct FoundSheet {
    cv::Mat sheet;       // rectified, upright, 8-bit grey
    CornerList corners;  // in working-image pixels
    SheetFinderKind finder = SheetFinderKind::ClosedRegion;  // the finder that found it
};

// The strategy at `algorithm`, the position in the finder list (the same in both grading windows): 0 edge fitting, 1 edge fitting then
// closed region, 2 closed region, 3 and any other closed region then edge fitting. Each finder gets
// the same prepared image. Edge-fitting reasons go to `sink`; the closed-region finder reports nothing.
// With a layout, a sheet that is not plausibly that layout the right way up is refused with its
// status and the next finder tries; without one (no answer key yet) every sheet is taken.
std::optional<FoundSheet> FindSheet(int algorithm, const cv::Mat& working, int sensitivity,
                                    const SheetFinders& finders, const Card* layout, RecognitionSink& sink);

// The working image turned for display by the rotation item ("逆时针90度", "逆时针180度",
// "逆时针270度"); any other text ("无") leaves it as it is.
cv::Mat RotateForDisplay(const cv::Mat& working, std::string_view rotation);
