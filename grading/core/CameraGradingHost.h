// What the camera grading engine needs from its window; every call runs on the window's thread.
#pragma once

#include "CameraViewCrop.h"

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

// The window's recognition settings, copied for each recognition run.
struct CameraRecognitionSettings {
    int mode = 0;              // 0 automatic, 1 manual, 2 every three seconds
    int algorithm = -1;        // position in the finder list; -1 when nothing is selected
    std::string layoutClass;   // the answer key's sheet type, against which found sheets are checked
    cv::Size referenceSheet;   // 0 x 0 until the first graded sheet sets it
    int scaleTolerance = 5;
    bool blackBorderCut = false;
    int blackBorderCutValue = 3;
    bool cornerOnly = false;
    float cornerScale = 0.0f;
    int cornerArea = 300;
    float edgeScale = 0.5f;
    int lineGap = 10;
    int pixelPrecision = 1;
    int anglePrecision = 180;
    int udAngleTolerance = 5;
    int lrAngleTolerance = 5;
};

class CameraGradingHost {
public:
    virtual ~CameraGradingHost() = default;

    // Capture thread.
    // Several devices: the index the teacher chose, or negative when the chooser was cancelled.
    virtual int chooseCamera(const std::vector<std::string>& names) = 0;
    virtual void cameraOpened() = 0;
    // No device, a failed open or a lost stream; the capture thread ends.
    virtual void cameraFailed() = 0;
    // The current grey frame, margins painted and thresholded while the binary preview is on.
    virtual void drawPreview(const cv::Mat& grey) = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The capture thread has ended and been joined: the camera may be opened again.
    virtual void captureEnded() = 0;

    // Recognition worker.
    virtual CameraRecognitionSettings recognitionSettings() = 0;
    virtual void recognitionStatus(int code) = 0;
    virtual void showImage(int controlId, const cv::Mat& picture) = 0;
    virtual void gradeSheet(const cv::Mat& sheet) = 0;
    virtual void sheetNotFound() = 0;
    // A sheet of another type than the key's has come under the camera: told once while it stays there,
    // before sheetNotFound for its frame.
    virtual void strayHeld() = 0;

    // Manual pacing thread: the start button reads "停止阅卷" for the run, "开始阅卷" after it with
    // the idle controls enabled again.
    virtual void manualRunStarted() = 0;
    virtual void manualRunEnded() = 0;
};
