// Where a sheet is found: the finders tried in the order the grading windows offer, in either window.
#pragma once

#include "CornerList.h"
#include "RecognitionStatus.h"

#include <functional>
#include <optional>

#include <opencv2/core/mat.hpp>

class Card;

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

// The strategy at `algorithm`, the position in the finder list (the same in both grading windows):
// 0 edge fitting, 1 edge fitting then closed region, 2 closed region, 3 and any other closed region
// then edge fitting. Each finder gets the same prepared image. Edge-fitting reasons go to `sink`; the
// closed-region finder reports nothing. With a layout, a sheet that is not plausibly that layout the
// right way up, or is of another sheet type, is refused with its status and the next finder tries;
// without one (no answer key yet) every sheet is taken.
std::optional<FoundSheet> FindSheet(int algorithm, const cv::Mat& working, int sensitivity,
                                    const SheetFinders& finders, const Card* layout, RecognitionSink& sink);
