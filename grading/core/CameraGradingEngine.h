// The threads of camera grading: capture loop, manual pacing and the recognition worker.
#pragma once

#include "CameraGradingHost.h"
#include "CameraTimings.h"
#include "CameraViewCrop.h"
#include "CaptureDevice.h"
#include "EdgeFitParams.h"
#include "EdgeFittingFinder.h"
#include "FindSheet.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// The engine reaches its window only through the host and two ways onto the window's thread: `send`
// runs a call there and waits, `post` queues one. One mutex makes a capture request and the hand-over
// of the frame it asks for atomic; it is never held across a send. The capture loop and the manual
// pacing stop on a stop request: their pauses end at once, and a thread with nothing to do sleeps until
// it is woken.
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
    // The owner closes first (close, then serve its thread's calls until told that the threads have
    // ended); threads still running here are stopped and joined.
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

    // A timer tick: grading on and one frame wanted, together; no frame while a worker runs.
    void requestCapture();
    // Stop: no frame wanted any more.
    void stopGrading();
    bool grading() const { return m_grading; }
    void setGrading(bool grading) { m_grading = grading; }

    // Starts the manual pacing thread; false while the previous run's thread has not ended.
    bool startManualRun();
    // Ends the manual run: the pacing thread requests nothing more and ends.
    void endManualRun();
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
    // and no new worker starts. `ended` runs on the window's thread once every thread has ended, at once
    // when none runs; the owner serves its thread's calls until then and calls joinAll(), which returns
    // at once because every thread has finished by then.
    void close(std::function<void()> ended = {});
    bool threadsEnded() const { return !m_captureActive && !m_manualActive && !m_workerActive; }
    void joinAll();
    // For a window that stays open after all, once joinAll has returned: the camera can be opened and
    // grading started again.
    void reopen() { m_closing = false; }

private:
    void captureFrames(const std::stop_token& stop);
    enum class Opening { Opened, Failed, Cancelled };
    Opening openDevice();
    ViewCrop correctCrop(cv::Size frame);
    void handOver(const cv::Mat& grey, const cv::Rect& searchable);
    void lostStream(const std::stop_token& stop);
    void onFrameCaptured();
    // `manualRun` is the manual run the frame was captured for: a graded sheet ends it.
    void recognizeCapturedFrame(CameraRecognitionSettings settings, std::stop_source manualRun);
    // True when the sheet was accepted and graded.
    bool gradeFoundSheet(FoundSheet found, const CameraRecognitionSettings& settings);
    // The manual run's next attempt may follow: the pacing thread wakes for it.
    void armManualRun();
    void triggerManualCaptures(const std::stop_token& stop);
    // Waits `milliseconds` with `lock` given up meanwhile, or less when a stop comes first.
    void pauseUnlessStopped(std::unique_lock<std::mutex>& lock, const std::stop_token& stop, int milliseconds);
    // On the window's thread, once a thread's end has arrived there.
    void onThreadEnded();
    EdgeFitParams edgeFitParams(const CameraRecognitionSettings& settings) const;
    void sendUnlessClosing(const std::function<void()>& call);

    CameraGradingHost& m_host;
    qmk::CaptureDevice& m_device;
    Send m_send;
    Post m_post;
    CameraTimings m_timings;
    FinderFactory m_finders;
    EdgeFittingFinder m_edgeFinder;  // its scratch images serve one worker at a time
    bool m_strayTold = false;        // the workers' too: the last frame held a stray, already told

    mutable std::mutex m_mutex;  // the request, the hand-over slot, the crop, the frame size and the arming
    std::condition_variable_any m_wake;  // a manual run re-armed, or a stop requested
    bool m_captureRequest = false;
    bool m_manualArmed = false;  // the manual run's next attempt may follow
    cv::Mat m_capturedFrame;
    ViewCrop m_crop;
    cv::Size m_frameSize{640, 480};

    std::atomic<bool> m_cameraRunning = false;
    std::atomic<bool> m_grading = false;
    std::atomic<bool> m_workerIdle = true;
    std::atomic<bool> m_binaryPreview = false;
    std::atomic<int> m_sensitivity = 0;  // the preview sets it from the slider
    std::atomic<bool> m_closing = false;

    // Window thread only: a thread counts as active until its end has reached that thread.
    bool m_captureActive = false;
    bool m_manualActive = false;
    bool m_workerActive = false;
    std::function<void()> m_onThreadsEnded;
    std::jthread m_captureThread;
    std::jthread m_manualThread;
    std::thread m_workerThread;
};
