// Parameter sets of the camera and image-folder edge-fitting searches.
#include "EdgeFitParams.h"

#include <algorithm>

namespace {

// Ranges of the advanced settings dialog's lists.
constexpr int kPixelPrecisionMin = 1, kPixelPrecisionMax = 5;
constexpr int kAnglePrecisionMin = 90, kAnglePrecisionMax = 270;
constexpr int kLineGapMin = 3, kLineGapMax = 50;
constexpr float kEdgeScaleMin = 0.1f, kEdgeScaleMax = 0.7f;

// Unlike std::clamp, sends NaN to the lower end.
float ClampFinite(float value, float low, float high)
{
    // The negated comparison is true for NaN, which fails every comparison, so NaN takes the low
    // end.
    if (!(value >= low))
        return low;
    return std::min(value, high);
}

} // namespace

cv::Size EdgeFitParams::cornerBounds() const
{
    // Example for a camera: reference 1280 x 720 with left and right margins of 100 and a bottom
    // margin of 20 gives 1080 x 700.
    if (!marginsShrinkCornerBounds)
        return reference;
    return {reference.width - margins.left - margins.right,
            reference.height - margins.top - margins.bottom};
}

EdgeFitParams EdgeFitParams::clamped() const
{
    // Only the four line-search fields are clamped; block size, tolerances and the rest are copied
    // unchanged.
    EdgeFitParams result = *this;
    result.pixelPrecision = std::clamp(pixelPrecision, kPixelPrecisionMin, kPixelPrecisionMax);
    // The Hough angle step divides pi by this value, so clamping keeps a 0 from the ini file away
    // from that division.
    result.anglePrecision = std::clamp(anglePrecision, kAnglePrecisionMin, kAnglePrecisionMax);
    result.lineGap = std::clamp(lineGap, kLineGapMin, kLineGapMax);
    result.edgeScale = ClampFinite(edgeScale, kEdgeScaleMin, kEdgeScaleMax);
    return result;
}

EdgeFitParams CameraEdgeFitParams(int sensitivity, cv::Size frameSize, EdgeFitMargins viewCuts)
{
    // Fields not set here keep the struct defaults: no reference sheet size check and no corner
    // cleanup.
    EdgeFitParams params;
    // cv::adaptiveThreshold needs an odd block size above 1, and thresholdBlockSize is not
    // clamped, so 31 and 201 must stay odd.
    params.thresholdBlockSize = 31;
    params.sensitivity = sensitivity;
    params.reference = frameSize;
    params.margins = viewCuts;
    params.marginsShrinkCornerBounds = true;
    params.perpendicularTolerance = 5;
    params.showSteps = true;
    params.reportSuccess = true;
    return params;
}

EdgeFitParams FolderEdgeFitParams(int sensitivity, cv::Size workingSize, EdgeFitMargins margins)
{
    EdgeFitParams params;
    params.thresholdBlockSize = 201;
    params.sensitivity = sensitivity;
    params.pixelPrecision = 1;
    params.anglePrecision = 180;
    params.edgeScale = 0.2f;
    params.lineGap = 5;
    params.reference = workingSize;
    params.margins = margins;
    // Image-folder corners may lie anywhere in the working size, whatever the margins.
    params.marginsShrinkCornerBounds = false;
    params.topBottomTolerance = 10;
    params.leftRightTolerance = 10;
    params.perpendicularTolerance = 10;
    params.referenceSheet = {};
    params.cleanCorners = false;
    params.showSteps = false;
    params.reportSuccess = false;
    return params;
}
