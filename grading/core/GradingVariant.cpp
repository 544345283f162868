// The table of differences between the image-folder window and the three camera modes.
#include "GradingVariant.h"

#include <array>

namespace {

// This matches the block the threshold preview uses, so the slider shows the threshold the folder
// reading applies.
constexpr int kFolderThresholdBlock = 201;
// All three camera modes share this narrower widest block.
constexpr int kCameraThresholdBlock = 31;

// Indexed by GradingVariant.
const std::array<VariantTraits, 4> kTraits{{
    // ImageFolder
    {.camera = false,
     .thresholdBlock = kFolderThresholdBlock,
     .dropsRepeatOfNewest = true,
     .logsRepeatDrop = true,
     .honoursIgnoreCode = false,
     .pacingTimer = std::nullopt,
     .analysisView = AnalysisView::SizedToPicture,
     .afterRow = AfterRow::KeepGrading,
     .savesSubjectiveArea = true},
    // CameraAutomatic
    {.camera = true,
     .thresholdBlock = kCameraThresholdBlock,
     .dropsRepeatOfNewest = true,
     .logsRepeatDrop = false,
     .honoursIgnoreCode = false,
     .pacingTimer = CaptureTimer::AutoCapture,
     .analysisView = AnalysisView::SizedToPicture,
     .afterRow = AfterRow::KeepGrading,
     .savesSubjectiveArea = false},
    // CameraManual
    {.camera = true,
     .thresholdBlock = kCameraThresholdBlock,
     .dropsRepeatOfNewest = false,
     .logsRepeatDrop = false,
     .honoursIgnoreCode = true,
     .pacingTimer = std::nullopt,
     .analysisView = AnalysisView::EditableResizable,
     .afterRow = AfterRow::StopGradingAndResetStartButton,
     .savesSubjectiveArea = false},
    // CameraTimed
    {.camera = true,
     .thresholdBlock = kCameraThresholdBlock,
     .dropsRepeatOfNewest = false,
     .logsRepeatDrop = false,
     .honoursIgnoreCode = false,
     .pacingTimer = CaptureTimer::TimedCapture,
     .analysisView = AnalysisView::ClickableSized,
     .afterRow = AfterRow::StopGrading,
     .savesSubjectiveArea = false},
}};

} // namespace

// The enumerator's value is its row, so the rows must stay in the enum's order: ImageFolder,
// CameraAutomatic, CameraManual, CameraTimed. Reordering either one pairs a mode with another
// mode's traits. Only the four enumerators are valid input.
const VariantTraits& TraitsOf(GradingVariant variant)
{
    // For example, CameraManual is 2, the third row, which is the only one honouring the
    // ignore-number code.
    return kTraits[static_cast<std::size_t>(variant)];
}
