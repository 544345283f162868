// The sheet finders of camera grading and the edge-fitting settings one recognition run uses.
#include "CameraSheetFinders.h"

#include "ClosedRegionFinder.h"

EdgeFitParams CameraEdgeFitSettings(const CameraRecognitionSettings& settings, int sensitivity, cv::Size frame,
                                    const ViewCrop& crop)
{
    const EdgeFitMargins cuts = crop.enabled ? EdgeFitMargins{crop.left, crop.right, crop.up, crop.down}
                                             : EdgeFitMargins{};
    EdgeFitParams params = CameraEdgeFitParams(sensitivity, frame, cuts);
    params.edgeScale = settings.edgeScale;
    params.lineGap = settings.lineGap;
    params.pixelPrecision = settings.pixelPrecision;
    params.anglePrecision = settings.anglePrecision;
    params.topBottomTolerance = settings.udAngleTolerance;
    params.leftRightTolerance = settings.lrAngleTolerance;
    params.referenceSheet = settings.referenceSheet;
    params.scaleTolerance = settings.scaleTolerance;
    params.cleanCorners = settings.blackBorderCut;
    params.cornerArea = settings.cornerArea;
    params.blackBorderCutValue = settings.blackBorderCutValue;
    return params.clamped();
}

SheetFinders CameraSheetFinders(EdgeFittingFinder& edgeFinder, const EdgeFitParams& params)
{
    SheetFinders camera;
    // The image-folder drivers of both finders differ from the camera's only in handing back the
    // corners, which the check of the found sheet needs.
    camera.edgeFitting = [&edgeFinder, params](const cv::Mat& frame, int, CornerList& corners, RecognitionSink& sink) {
        return LocateCardEdgeFittingEx(edgeFinder, frame, corners, params, sink);
    };
    camera.closedRegion = [](const cv::Mat& frame, int, CornerList& corners, RecognitionSink& sink) {
        // The finder blanks the picture outside the sheet; a second finder must get it untouched.
        cv::Mat scratch = frame.clone();
        return LocateCardClosedRegionEx(scratch, corners, sink);
    };
    return camera;
}
