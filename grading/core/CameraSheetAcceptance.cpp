// Whether a sheet found in a camera frame goes on to grading, and the hint it gives the teacher.
#include "CameraSheetAcceptance.h"

#include "RecognitionStatus.h"

#include <cstdlib>

namespace {

constexpr int kMinSheetWidth = 250;
constexpr int kMinSheetHeight = 100;
constexpr float kLowerCameraRatio = 0.65f;

// The truncated percentage by which `size` differs from `reference`.
int DeviationPercent(int size, int reference)
{
    return static_cast<int>(static_cast<long long>(std::abs(size - reference)) * 100 / reference);
}

} // namespace

SheetAcceptance JudgeCameraSheet(cv::Size sheet, SheetFinderKind finder, cv::Size referenceSheet,
                                 int scaleTolerance, int usableFrameWidth)
{
    if (sheet.width < kMinSheetWidth || sheet.height < kMinSheetHeight)
        return {};
    if (finder == SheetFinderKind::ClosedRegion && referenceSheet.width > 0 && referenceSheet.height > 0 &&
        (DeviationPercent(sheet.width, referenceSheet.width) >= scaleTolerance ||
         DeviationPercent(sheet.height, referenceSheet.height) >= scaleTolerance))
        return {false, RecognitionStatus::kWrongSheetSize};
    const bool small = usableFrameWidth > 0 &&
                       static_cast<float>(sheet.width) / static_cast<float>(usableFrameWidth) <= kLowerCameraRatio;
    return {true, small ? RecognitionStatus::kCameraCanBeLowered : RecognitionStatus::kSheetFound};
}
