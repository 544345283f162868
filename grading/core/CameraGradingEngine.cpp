// The threads of camera grading: capture loop, manual pacing and the recognition worker.
#include "CameraGradingEngine.h"

#include "BlackBorderCut.h"
#include "CameraSheetAcceptance.h"
#include "CameraSheetFinders.h"
#include "CardCatalog.h"
#include "RecognitionStatus.h"

#include <chrono>
#include <exception>
#include <utility>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kRequestedWidth = 640;
constexpr int kRequestedHeight = 480;
constexpr int kPreviewBlockSize = 31;
constexpr const char* kStreamLost = "视频设备好像已经被占用或打开，请关闭其他打开视频设备的软件再试。";

// The finders' reasons and pictures go to the window while the worker waits.
class HostSink : public RecognitionSink {
public:
    HostSink(CameraGradingHost& host, const CameraGradingEngine::Send& send) : m_host(host), m_send(send) {}
    void status(int code) override
    {
        m_strayRefused = m_strayRefused || code == RecognitionStatus::kWrongSheetType;
        m_send([&] { m_host.recognitionStatus(code); });
    }
    void showImage(int controlId, const cv::Mat& picture) override
    {
        m_send([&] { m_host.showImage(controlId, picture); });
    }
    // A finder found a sheet of another type than the key's in the frame.
    bool strayRefused() const { return m_strayRefused; }

private:
    CameraGradingHost& m_host;
    const CameraGradingEngine::Send& m_send;
    bool m_strayRefused = false;
};

} // namespace

CameraGradingEngine::CameraGradingEngine(CameraGradingHost& host, qmk::CaptureDevice& device, Send send, Post post,
                                         CameraTimings timings, FinderFactory finders)
    : m_host(host),
      m_device(device),
      m_send(std::move(send)),
      m_post(std::move(post)),
      m_timings(timings),
      m_finders(std::move(finders))
{
    if (!m_finders)
        m_finders = [this](const EdgeFitParams& params) { return CameraSheetFinders(m_edgeFinder, params); };
}

CameraGradingEngine::~CameraGradingEngine()
{
    close();
    joinAll();
}

bool CameraGradingEngine::openCamera()
{
    if (m_captureActive || m_closing)
        return false;
    m_captureActive = true;
    m_captureThread = std::jthread([this](std::stop_token stop) { captureFrames(stop); });
    return true;
}

void CameraGradingEngine::closeCamera()
{
    m_captureThread.request_stop();
    m_cameraRunning = false;
    m_grading = false;
}

void CameraGradingEngine::requestCapture()
{
    if (m_closing)
        return;
    std::lock_guard lock(m_mutex);
    m_grading = true;
    // A tick while a worker runs asks for nothing: a frame asked for now would be graded after that
    // worker's sheet whenever it came, and the camera's read may take until the worker has ended.
    if (m_workerIdle)
        m_captureRequest = true;
}

void CameraGradingEngine::stopGrading()
{
    std::lock_guard lock(m_mutex);
    m_grading = false;
    m_captureRequest = false;
}

bool CameraGradingEngine::startManualRun()
{
    if (m_manualActive || m_closing)
        return false;
    m_manualActive = true;
    m_manualThread = std::jthread([this](std::stop_token stop) { triggerManualCaptures(stop); });
    return true;
}

void CameraGradingEngine::endManualRun()
{
    m_manualThread.request_stop();
}

void CameraGradingEngine::setViewCrop(const ViewCrop& crop)
{
    std::lock_guard lock(m_mutex);
    m_crop = crop;
}

ViewCrop CameraGradingEngine::viewCrop() const
{
    std::lock_guard lock(m_mutex);
    return m_crop;
}

cv::Size CameraGradingEngine::frameSize() const
{
    std::lock_guard lock(m_mutex);
    return m_frameSize;
}

void CameraGradingEngine::close(std::function<void()> ended)
{
    m_closing = true;
    {
        std::lock_guard lock(m_mutex);
        m_grading = false;
        m_cameraRunning = false;
        m_captureRequest = false;
    }
    m_captureThread.request_stop();
    m_manualThread.request_stop();
    m_onThreadsEnded = std::move(ended);
    onThreadEnded();
}

void CameraGradingEngine::onThreadEnded()
{
    if (m_onThreadsEnded && threadsEnded())
        std::exchange(m_onThreadsEnded, nullptr)();
}

void CameraGradingEngine::joinAll()
{
    if (m_captureThread.joinable())
        m_captureThread.join();
    if (m_manualThread.joinable())
        m_manualThread.join();
    if (m_workerThread.joinable())
        m_workerThread.join();
    m_captureActive = m_manualActive = m_workerActive = false;
    m_onThreadsEnded = nullptr;  // whoever waited has stopped waiting
}

void CameraGradingEngine::pauseUnlessStopped(std::unique_lock<std::mutex>& lock, const std::stop_token& stop,
                                             int milliseconds)
{
    m_wake.wait_for(lock, stop, std::chrono::milliseconds(milliseconds), [] { return false; });
}

void CameraGradingEngine::sendUnlessClosing(const std::function<void()>& call)
{
    m_send([&] {
        if (!m_closing)
            call();
    });
}

// ---- capture thread ----

CameraGradingEngine::Opening CameraGradingEngine::openDevice()
{
    const int count = m_device.GetDeviceCount();
    if (count <= 0)
        return Opening::Failed;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> name = m_device.GetDeviceName(i);
        if (!name)
            return Opening::Failed;
        names.push_back(std::move(*name));
    }
    int index = 0;
    if (count > 1) {
        index = -1;
        sendUnlessClosing([&] { index = m_host.chooseCamera(names); });
        if (index < 0)
            return Opening::Cancelled;  // the chooser has told the teacher
    }
    if (!m_device.Open(index, kRequestedWidth, kRequestedHeight))
        return Opening::Failed;
    std::lock_guard lock(m_mutex);
    m_frameSize = {m_device.GetWidth(), m_device.GetHeight()};
    return Opening::Opened;
}

ViewCrop CameraGradingEngine::correctCrop(cv::Size frame)
{
    std::lock_guard lock(m_mutex);
    if (!m_crop.enabled)
        return m_crop;
    // The corrected margins are the ones in force from now on, for the finders as for the window.
    m_crop = CorrectViewCrop(m_crop, frame);
    return m_crop;
}

void CameraGradingEngine::handOver(const cv::Mat& grey, const cv::Rect& searchable)
{
    std::lock_guard lock(m_mutex);
    if (!m_captureRequest || !m_grading || m_closing)
        return;
    m_capturedFrame = grey(searchable).clone();  // replaces a frame no worker has taken
    m_captureRequest = false;
    m_post([this] { onFrameCaptured(); });
}

void CameraGradingEngine::lostStream(const std::stop_token& stop)
{
    if (stop.stop_requested())
        return;
    sendUnlessClosing([&] { m_host.showMessage(kStreamLost); });
    sendUnlessClosing([&] { m_host.cameraFailed(); });
}

void CameraGradingEngine::captureFrames(const std::stop_token& stop)
{
    {
        std::lock_guard lock(m_mutex);
        m_frameSize = {kRequestedWidth, kRequestedHeight};
    }
    const Opening opening = openDevice();
    if (opening == Opening::Failed) {
        sendUnlessClosing([&] { m_host.cameraFailed(); });
    } else if (opening == Opening::Opened && !stop.stop_requested()) {
        {
            std::lock_guard lock(m_mutex);
            m_cameraRunning = true;
            m_captureRequest = false;
        }
        m_binaryPreview = true;
        sendUnlessClosing([&] { m_host.cameraOpened(); });

        cv::Mat grey;
        while (m_cameraRunning && !stop.stop_requested()) {
            const cv::Mat& frame = m_device.QueryFrame();
            if (frame.empty()) {
                m_cameraRunning = false;
                lostStream(stop);
                break;
            }
            cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
            cv::Rect searchable(0, 0, grey.cols, grey.rows);
            const ViewCrop crop = correctCrop(grey.size());
            if (crop.enabled)
                searchable = ApplyViewCrop(grey, crop);
            handOver(grey, searchable);
            if (m_binaryPreview) {
                cv::Mat inside = grey(searchable);
                cv::adaptiveThreshold(inside, inside, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                                      kPreviewBlockSize, m_sensitivity);
            }
            if (m_cameraRunning && !stop.stop_requested())
                m_send([&] { m_host.drawPreview(grey); });
            std::unique_lock lock(m_mutex);
            pauseUnlessStopped(lock, stop, m_timings.framePauseMs);
        }
    }
    m_device.Close();
    m_post([this] {
        if (m_captureThread.joinable())
            m_captureThread.join();
        m_captureActive = false;
        m_host.captureEnded();
        onThreadEnded();
    });
}

// ---- recognition worker ----

void CameraGradingEngine::onFrameCaptured()
{
    if (!m_workerIdle || m_closing)
        return;  // the frame waits in its slot for the next worker, or a newer frame replaces it
    if (m_workerThread.joinable())
        m_workerThread.join();  // an ended worker whose end has not arrived yet
    m_workerIdle = false;
    m_workerActive = true;
    m_workerThread = std::thread(&CameraGradingEngine::recognizeCapturedFrame, this, m_host.recognitionSettings(),
                                 m_manualThread.get_stop_source());
}

EdgeFitParams CameraGradingEngine::edgeFitParams(const CameraRecognitionSettings& settings) const
{
    return CameraEdgeFitSettings(settings, m_sensitivity, frameSize(), viewCrop());
}

void CameraGradingEngine::recognizeCapturedFrame(CameraRecognitionSettings settings, std::stop_source manualRun)
{
    cv::Mat frame;
    bool rearmManualRun = false;
    {
        std::lock_guard lock(m_mutex);
        frame = std::move(m_capturedFrame);
        m_capturedFrame = cv::Mat();
    }
    if (!frame.empty()) {
        const bool manual = settings.mode == 1;
        const EdgeFitParams params = edgeFitParams(settings);
        HostSink sink(m_host, m_send);
        const std::unique_ptr<Card> layout = CreateCard(settings.layoutClass);
        std::optional<FoundSheet> found;
        try {
            found = FindSheet(settings.algorithm, frame, params.sensitivity, m_finders(params), layout.get(), sink);
        } catch (const std::exception&) {
            found.reset();  // a picture the library cannot handle is a miss, never the end of grading
        }
        bool graded = false;
        // A stray is told as it comes under the camera, not again for every frame it stays there.
        const bool strayHeld = !found && sink.strayRefused();
        if (strayHeld && !m_strayTold)
            sendUnlessClosing([&] { m_host.strayHeld(); });
        m_strayTold = strayHeld;
        if (found)
            graded = gradeFoundSheet(std::move(*found), settings);
        else
            sendUnlessClosing([&] { m_host.sheetNotFound(); });
        if (graded)
            manualRun.request_stop();  // one sheet ends a manual run
        // The next attempt follows, after a miss as after a sheet not accepted.
        rearmManualRun = manual && !graded;
        if (manual)
            m_grading = false;
    }
    // Idle and no longer grading before the re-arm, which the pacing thread may answer at once: the frame
    // it asks for must find grading on and no worker running.
    m_workerIdle = true;
    if (rearmManualRun)
        armManualRun();
    m_post([this] {
        // A newer worker may already run; only an idle one can be joined without waiting.
        if (!m_workerIdle)
            return;
        if (m_workerThread.joinable())
            m_workerThread.join();
        m_workerActive = false;
        onThreadEnded();
    });
}

bool CameraGradingEngine::gradeFoundSheet(FoundSheet found, const CameraRecognitionSettings& settings)
{
    const ViewCrop crop = viewCrop();
    const int usableWidth = frameSize().width - (crop.enabled ? crop.left + crop.right : 0);
    const SheetAcceptance verdict =
        JudgeCameraSheet(found.sheet.size(), found.finder, settings.referenceSheet, settings.scaleTolerance, usableWidth);
    if (verdict.status)
        m_send([&] { m_host.recognitionStatus(*verdict.status); });
    if (!verdict.accepted)
        return false;
    if (settings.blackBorderCut && found.finder == SheetFinderKind::ClosedRegion)
        CutBlackBorder(found.sheet, settings.blackBorderCutValue, settings.cornerOnly, settings.cornerScale,
                       m_sensitivity);
    sendUnlessClosing([&] { m_host.gradeSheet(found.sheet); });
    return true;
}

// ---- manual pacing thread ----

void CameraGradingEngine::armManualRun()
{
    {
        std::lock_guard lock(m_mutex);
        m_manualArmed = true;
    }
    m_wake.notify_all();
}

// Armed, the thread waits out the re-arm pause and requests a frame; it then sleeps until the attempt
// re-arms it (a miss, a sheet not accepted) or the run ends (a graded sheet, the stop, closing).
void CameraGradingEngine::triggerManualCaptures(const std::stop_token& stop)
{
    armManualRun();
    m_send([&] { m_host.manualRunStarted(); });
    {
        std::unique_lock lock(m_mutex);
        while (m_wake.wait(lock, stop, [&] { return m_manualArmed; })) {
            pauseUnlessStopped(lock, stop, m_timings.manualRearmMs);
            m_manualArmed = false;
            if (stop.stop_requested() || m_closing)
                break;
            m_grading = true;
            m_captureRequest = true;
        }
    }
    m_send([&] { m_host.manualRunEnded(); });
    m_post([this] {
        if (m_manualThread.joinable())
            m_manualThread.join();
        m_manualActive = false;
        onThreadEnded();
    });
}
