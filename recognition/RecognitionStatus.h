// Codes by which the sheet finders report why a picture gave no sheet, and the sink that receives them.
#pragma once

#include <string_view>

#include <opencv2/core/mat.hpp>

// A code travels as a plain int, like the window message argument the grading windows receive.
namespace RecognitionStatus {
inline constexpr int kTopDisturbed = 1;
inline constexpr int kLeftDisturbed = 2;
inline constexpr int kRightDisturbed = 3;
inline constexpr int kBottomDisturbed = 4;
inline constexpr int kCameraCanBeLowered = 5;
inline constexpr int kSheetFound = 6;
inline constexpr int kNoTopEdge = 11;
inline constexpr int kNoBottomEdge = 12;
inline constexpr int kNoLeftEdge = 13;
inline constexpr int kNoRightEdge = 14;
inline constexpr int kTopBottomNotParallel = 15;
inline constexpr int kLeftRightNotParallel = 16;
inline constexpr int kSheetNotStraight = 17;
inline constexpr int kWrongSheetSize = 18;
inline constexpr int kEdgesNotPerpendicular = 20;
// A sheet was found but is not plausibly the layout the right way up; it is not graded. Where the
// reason is known the code says which, so the teacher is told what to change.
inline constexpr int kSheetImplausible = 21;
inline constexpr int kNoOrientationMark = 22;  // no mark clearly darker than the other corners
inline constexpr int kNoPrintedBorder = 23;    // the found outline is not the printed border
inline constexpr int kWrongSheetType = 24;     // a sheet of another type than the answer key's
}  // namespace RecognitionStatus

// The line the image-folder window appends to its log; empty for a code without text.
std::string_view FolderStatusText(int code);
// The camera window's scrolling status text; the welcome text for a code without text.
std::string_view CameraStatusText(int code);

// The camera window's sheet picture control, where the finders show their intermediate pictures.
inline constexpr int kSheetPictureControlId = 1213;

// Where a finder reports to. Finders call it on their worker thread and wait until it returns; a
// picture is valid only during the call, so an implementation that shows it later keeps a copy.
class RecognitionSink {
public:
    virtual ~RecognitionSink() = default;
    virtual void status(int code) = 0;
    virtual void showImage(int controlId, const cv::Mat& picture) = 0;
};

// A sink that ignores everything: the image-folder worker shows neither the warnings nor the pictures.
RecognitionSink& NullRecognitionSink();
