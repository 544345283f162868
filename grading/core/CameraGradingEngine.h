// The threads of camera grading: capture loop, manual pacing and the recognition worker.
#pragma once

#include "CameraGradingHost.h"
#include "CameraTimings.h"
#include "CameraViewCrop.h"
#include "CaptureDevice.h"
#include "EdgeFitParams.h"
#include "EdgeFittingFinder.h"
#include "FolderPicture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// The engine reaches its window only through the host and two ways onto the window's thread: `send`
// runs a call there and waits, `post` queues one. One mutex makes a capture request and the hand-over
// of the frame it asks for atomic; it is never held across a send.
//
// A frame travels: a request (timer tick or manual pacing) -> the capture loop copies the searchable
// part of its next frame into the hand-over slot and posts -> on the window's thread a worker starts
// unless one runs -> the worker takes the slot, finds the sheet, checks it and sends it to be graded.
class CameraGradingEngine {
public:
    using Send = std::function<void(const std::function<void()>&)>;
    using Post = std::function<void(std::function<void()>)>;
    // The two finders of one recognition run; tests put their own in.
    using FinderFactory = std::function<SheetFinders(const EdgeFitParams&)>;

    CameraGradingEngine(CameraGradingHost& host, qmk::CaptureDevice& device, Send send, Post post,
                        CameraTimings timings = {}, FinderFactory finders = {});
    // The owner closes first (close, then serve its thread's calls until threadsEnded); threads still
    // running here are stopped and joined.
    ~CameraGradingEngine();
    CameraGradingEngine(const CameraGradingEngine&) = delete;
    CameraGradingEngine& operator=(const CameraGradingEngine&) = delete;

    // The window's thread only, unless said otherwise.

    // Starts the capture thread; false while the previous one has not ended.
    bool openCamera();
    // Ends the capture loop, which closes the device. The thread's end arrives as captureEnded.
    void closeCamera();
    bool cameraRunning() const { return m_cameraRunning; }
    bool captureThreadActive() const { return m_captureActive; }

    // A timer tick: grading on and one frame wanted, together.
    void requestCapture();
    // Stop: no frame wanted any more.
    void stopGrading();
    bool grading() const { return m_grading; }
    void setGrading(bool grading) { m_grading = grading; }

    // Starts the manual pacing thread; false while the previous run's thread has not ended.
    bool startManualRun();
    // Ends the manual run: the pacing thread requests nothing more and ends.
    void endManualRun() { m_manualDone = true; }
    bool manualRunActive() const { return m_manualActive; }

    bool workerIdle() const { return m_workerIdle; }

    // Any thread.
    void setBinaryPreview(bool on) { m_binaryPreview = on; }
    bool binaryPreview() const { return m_binaryPreview; }
    void setSensitivity(int sensitivity) { m_sensitivity = sensitivity; }
    int sensitivity() const { return m_sensitivity; }
    void setViewCrop(const ViewCrop& crop);
    // The crop as the capture loop corrected it for the opened device's frames.
    ViewCrop viewCrop() const;
    cv::Size frameSize() const;

    // Closing: grading and the capture loop stop, the pacing thread ends, no further sheet is graded
    // and no new worker starts. The owner then serves its thread until threadsEnded() and calls
    // joinAll(), which returns at once because every thread has finished by then.
    void close();
    bool threadsEnded() const { return !m_captureActive && !m_manualActive && !m_workerActive; }
    void joinAll();
    // For a window that stays open after all, once joinAll has returned: the camera can be opened and
    // grading started again.
    void reopen() { m_closing = false; }

private:
    void captureFrames();
    enum class Opening { Opened, Failed, Cancelled };
    Opening openDevice();
    ViewCrop correctCrop(cv::Size frame);
    void handOver(const cv::Mat& grey, const cv::Rect& searchable);
    void lostStream();
    void onFrameCaptured();
    void recognizeCapturedFrame(CameraRecognitionSettings settings);
    void gradeFoundSheet(FoundSheet found, const CameraRecognitionSettings& settings, bool manual);
    void triggerManualCaptures();
    EdgeFitParams edgeFitParams(const CameraRecognitionSettings& settings) const;
    void sendUnlessClosing(const std::function<void()>& call);

    CameraGradingHost& m_host;
    qmk::CaptureDevice& m_device;
    Send m_send;
    Post m_post;
    CameraTimings m_timings;
    FinderFactory m_finders;
    EdgeFittingFinder m_edgeFinder;  // its scratch images serve one worker at a time

    mutable std::mutex m_mutex;  // the request, the hand-over slot, the crop and the frame size
    bool m_captureRequest = false;
    cv::Mat m_capturedFrame;
    ViewCrop m_crop;
    cv::Size m_frameSize{640, 480};

    std::atomic<bool> m_cameraRunning = false;
    std::atomic<bool> m_captureStop = false;
    std::atomic<bool> m_grading = false;
    std::atomic<bool> m_workerIdle = true;
    std::atomic<bool> m_manualDone = false;
    std::atomic<bool> m_manualArmed = false;
    std::atomic<bool> m_binaryPreview = false;
    std::atomic<int> m_sensitivity = 0;  // the preview sets it from the slider
    std::atomic<bool> m_closing = false;

    // Window thread only: a thread counts as active until its end has reached that thread.
    bool m_captureActive = false;
    bool m_manualActive = false;
    bool m_workerActive = false;
    std::thread m_captureThread;
    std::thread m_manualThread;
    std::thread m_workerThread;
};
