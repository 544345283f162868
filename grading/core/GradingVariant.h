// The four ways a sheet reaches the grading step, and every point where their handling differs.
#pragma once

#include <optional>

enum class GradingVariant { ImageFolder, CameraAutomatic, CameraManual, CameraTimed };

// The camera window's pacing timers, by their timer ids.
enum class CaptureTimer { AutoCapture = 0, TimedCapture = 1 };

// How the analysis window shows the marked picture.
enum class AnalysisView {
    SizedToPicture,
    EditableResizable,  // resizable; a fresh copy of the picture takes the teacher's clicks
    ClickableSized,     // sized to the picture; clicks work on the copy kept from the last editable view
};

// What happens to the camera's grading run once the sheet's row is in the list.
enum class AfterRow { KeepGrading, StopGrading, StopGradingAndResetStartButton };

struct VariantTraits {
    bool camera = false;                 // camera window: timers, check boxes, reference sheet size
    int thresholdBlock = 0;              // widest block of the reading threshold (narrower on small sheets)
    bool dropsRepeatOfNewest = false;    // a number equal to the newest row's drops the sheet
    bool logsRepeatDrop = false;         // ... with a log line (a held camera sheet repeats every tick)
    bool honoursIgnoreCode = false;      // "忽略考号" reads "XXXX" and skips the number checks
    std::optional<CaptureTimer> pacingTimer;  // stopped while a conflict question is open
    AnalysisView analysisView = AnalysisView::SizedToPicture;
    AfterRow afterRow = AfterRow::KeepGrading;
    bool savesSubjectiveArea = false;    // the window may cut out the subjective answer area
};

const VariantTraits& TraitsOf(GradingVariant variant);
