// What the image-folder run needs from its window; every call runs on the window's thread.
#pragma once

#include "SheetReading.h"

#include <optional>
#include <string>

#include <opencv2/core/mat.hpp>

// What grading a sheet came to, for the run.
enum class SheetGraded {
    RowAdded,
    NotAdded,
    // Every later sheet would be refused alike (the list is full, no answer key): the run ends here.
    RefusesTheRest,
};

// The window's settings for one listed picture, read just before a worker takes it up, so changes
// made during a run apply from the next pictures taken up.
struct FolderJob {
    std::string path;
    std::string regionText;   // "x,y,w,h" or empty
    int algorithm = 3;        // position in the finder list
    int subjectiveMode = 1;   // position in the subjective-area list
    std::string rotation;     // rotation item of the shown working image
    int sensitivity = 50;     // 黑白灵敏度
    std::string layoutClass;  // the answer key's sheet type, against which found sheets are checked and read
    SheetReadingSetup reading;  // how the found sheet is read
};

// A found sheet handed to the grading step.
struct FolderSheet {
    int row = 0;              // the picture's row in the image list
    cv::Mat sheet;            // rectified, 8-bit grey
    cv::Mat subjectiveArea;   // the cut-out area of the picture, or empty
    std::optional<SheetReading> reading;  // none when the job named no layout
};

class FolderGradingHost {
public:
    virtual ~FolderGradingHost() = default;

    // The start button reads "阅卷中..." while a run is active.
    virtual void runStarted() = 0;
    // The settings for the picture of `row`; none when the row is gone.
    virtual std::optional<FolderJob> job(int row) = 0;
    // The working image of a graded picture, for the picture control; at most about ten a second.
    virtual void showWorking(const cv::Mat& working) = 0;
    // A reason the edge-fitting finder gave up.
    virtual void recognitionStatus(int code) = 0;
    // Runs the grading step on the sheet.
    virtual SheetGraded gradeSheet(const FolderSheet& sheet) = 0;
    virtual void setStatus(int row, const std::string& status) = 0;
    virtual void log(const std::string& text) = 0;
    // The unprocessed, failed and succeeded counters are due.
    virtual void countersChanged() = 0;
    // The run is over and its thread joined; the start button may read "开始阅卷" again.
    virtual void runEnded() = 0;
};
