// The camera grading threads with a scripted device, stand-in finders and a window thread served by the test.
#include "CameraGradingEngine.h"

#include "EventLoopTurns.h"
#include "PromptStop.h"
#include "RecognitionStatus.h"
#include "ScriptedCaptureDevice.h"
#include "UiPort.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records the calls of the engine; every call runs on the window thread.
class RecordingHost : public CameraGradingHost {
public:
    int chooserAnswer = 0;
    CameraRecognitionSettings settings;
    std::vector<std::string> events;  // everything but previews and finder pictures
    std::vector<std::vector<std::string>> chooserOffers;
    std::vector<cv::Size> graded;
    int previews = 0;
    bool captureEnded_ = false;
    std::function<void()> onGrade;

    int chooseCamera(const std::vector<std::string>& names) override
    {
        chooserOffers.push_back(names);
        return chooserAnswer;
    }
    void cameraOpened() override { events.push_back("opened"); }
    void cameraFailed() override { events.push_back("failed"); }
    void drawPreview(const cv::Mat& grey) override
    {
        EXPECT_EQ(grey.type(), CV_8UC1);
        ++previews;
    }
    void showMessage(const std::string& text) override { events.push_back("message " + text); }
    void captureEnded() override
    {
        events.push_back("ended");
        captureEnded_ = true;
    }
    CameraRecognitionSettings recognitionSettings() override { return settings; }
    void recognitionStatus(int code) override { events.push_back("code " + std::to_string(code)); }
    void showImage(int, const cv::Mat&) override {}
    void gradeSheet(const cv::Mat& sheet) override
    {
        events.push_back("grade");
        graded.push_back(sheet.size());
        if (onGrade)
            onGrade();
    }
    void sheetNotFound() override { events.push_back("miss"); }
    void strayHeld() override { events.push_back("stray"); }
    void manualRunStarted() override { events.push_back("manual started"); }
    void manualRunEnded() override { events.push_back("manual ended"); }

    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

// Stand-in finders: the closed-region finder answers from `sheets` in turn (an empty size is a miss,
// the last answer repeats) and may be held at a gate to keep a worker busy.
struct ScriptedFinders {
    std::mutex mutex;
    std::vector<cv::Size> sheets{{400, 300}};
    std::vector<Clock::time_point> calls;
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;
    std::atomic<bool> gateOpen = true;

    CameraGradingEngine::FinderFactory factory()
    {
        return [this](const EdgeFitParams&) {
            SheetFinders finders;
            finders.closedRegion = [this](const cv::Mat& frame, int, CornerList&, RecognitionSink&) {
                EXPECT_EQ(frame.type(), CV_8UC1);
                mostRunning = std::max(mostRunning.load(), ++running);
                EXPECT_TRUE(RunEventsUntil([this] { return gateOpen.load(); }, 1min)) << "the gate stayed shut";
                std::lock_guard lock(mutex);
                const cv::Size size = sheets[std::min(calls.size(), sheets.size() - 1)];
                calls.push_back(Clock::now());
                --running;
                return size.empty() ? cv::Mat() : cv::Mat(size, CV_8UC1, cv::Scalar(255));
            };
            return finders;
        };
    }
    size_t callCount()
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

// How often the thread has given up the processor to wait: once for every sleep it woke from. -1 when
// there is no such thread.
int VoluntarySwitches(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    const std::string field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stoi(line.substr(field.size()));
    }
    return -1;
}

// The window's thread is the test's: its event loop runs what the engine's threads send and post.
class CameraEngineTest : public ::testing::Test {
protected:
    CameraEngineTest() : engine(host, device, send(), post(), Timings(), finders.factory())
    {
        host.settings.algorithm = 2;
    }
    ~CameraEngineTest() override { closeAndJoin(engine); }

    static CameraTimings Timings()
    {
        CameraTimings timings;
        timings.framePauseMs = 1;
        timings.manualRearmMs = 60;
        return timings;
    }

    CameraGradingEngine::Send send()
    {
        return [this](const std::function<void()>& call) { port.send(call); };
    }
    CameraGradingEngine::Post post()
    {
        return [this](std::function<void()> call) { port.post(std::move(call)); };
    }

    void openCamera()
    {
        ASSERT_TRUE(engine.openCamera());
        ASSERT_TRUE(RunEventsUntil([&] { return host.count("opened") == 1; }));
    }
    // Closes as the window does: serves the threads' calls until the engine says they have all ended.
    void closeAndJoin(CameraGradingEngine& closing)
    {
        bool ended = false;
        closing.close([&] { ended = true; });
        EXPECT_TRUE(RunEventsUntil([&] { return ended; }));
        EXPECT_TRUE(closing.threadsEnded());
        closing.joinAll();
    }

    QObject window;
    qmk::UiPort port{&window};
    ScriptedCaptureDevice device;
    RecordingHost host;
    ScriptedFinders finders;
    CameraGradingEngine engine;
};

TEST_F(CameraEngineTest, OneDeviceOpensWithoutChooserAndClosesOnRequest)
{
    openCamera();
    EXPECT_TRUE(engine.cameraRunning());
    EXPECT_TRUE(engine.binaryPreview());
    EXPECT_FALSE(engine.openCamera());  // no second capture thread while one runs
    ASSERT_TRUE(RunEventsUntil([&] { return host.previews >= 3; }));
    engine.closeCamera();
    ASSERT_TRUE(RunEventsUntil([&] { return host.captureEnded_; }));
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(host.chooserOffers.empty());
    EXPECT_EQ(host.events, (std::vector<std::string>{"opened", "ended"}));
    host.captureEnded_ = false;
    openCamera();  // once the old thread has ended a new one may start
}

TEST_F(CameraEngineTest, OpeningFailuresEndTheThread)
{
    struct Case {
        std::vector<std::string> names;
        bool opens;
        int chooserAnswer;
        std::vector<std::string> events;
        int offers;
    };
    const Case cases[] = {
        {{}, true, 0, {"failed", "ended"}, 0},
        {{"cam"}, false, 0, {"failed", "ended"}, 0},
        {{"b-cam", "a-cam"}, true, -1, {"ended"}, 1},  // cancelled: the chooser has said so, nothing opens
    };
    for (const Case& c : cases) {
        device.names = c.names;
        device.opens = c.opens;
        device.openedIndex = -1;
        host.chooserAnswer = c.chooserAnswer;
        host.events.clear();
        host.chooserOffers.clear();
        host.captureEnded_ = false;
        ASSERT_TRUE(engine.openCamera());
        ASSERT_TRUE(RunEventsUntil([&] { return host.captureEnded_; }));
        EXPECT_EQ(host.events, c.events);
        ASSERT_EQ(static_cast<int>(host.chooserOffers.size()), c.offers);
        if (c.offers) {
            EXPECT_EQ(host.chooserOffers[0], c.names);
        }
        EXPECT_FALSE(engine.cameraRunning());
    }
    EXPECT_EQ(device.openedIndex, -1);
}

TEST_F(CameraEngineTest, TheChosenDeviceIsOpened)
{
    device.names = {"b-cam", "a-cam"};
    host.chooserAnswer = 1;
    openCamera();
    EXPECT_EQ(device.openedIndex, 1);
}

TEST_F(CameraEngineTest, ALostStreamIsReportedAndClosesTheDevice)
{
    device.frameLimit = 5;
    ASSERT_TRUE(engine.openCamera());
    ASSERT_TRUE(RunEventsUntil([&] { return host.captureEnded_; }));
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "opened", "message 视频设备好像已经被占用或打开，请关闭其他打开视频设备的软件再试。",
                               "failed", "ended"}));
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(engine.cameraRunning());
}

TEST_F(CameraEngineTest, OneRequestHandsOverOneFrame)
{
    openCamera();
    RunEventsFor(50ms);
    EXPECT_EQ(finders.callCount(), 0u);  // frames flow, but none is wanted
    engine.requestCapture();
    ASSERT_TRUE(RunEventsUntil([&] { return host.count("grade") == 1 && engine.workerIdle(); }));
    RunEventsFor(50ms);
    EXPECT_EQ(finders.callCount(), 1u);
    EXPECT_EQ(host.events, (std::vector<std::string>{"opened", "code 5", "grade"}));  // 400 of 640: lower it
    EXPECT_EQ(host.graded, (std::vector<cv::Size>{{400, 300}}));
    EXPECT_TRUE(engine.grading());  // the automatic mode keeps grading
}

// A capture asked for while a worker runs is dropped, whenever its frame would come: a camera's read
// may take its whole frame interval, and a busy machine may hold the capture thread longer still.
TEST_F(CameraEngineTest, CapturesWhileAWorkerRunsStartNoSecondWorker)
{
    openCamera();
    finders.gateOpen = false;
    engine.requestCapture();
    // However busy the machine, the further captures come while the first worker holds the gate.
    ASSERT_TRUE(RunEventsUntil([&] { return !engine.workerIdle(); }));
    device.readMs = 200;  // the frame read meanwhile comes once the worker has ended
    for (int i = 0; i < 4; ++i) {
        engine.requestCapture();
        RunEventsFor(20ms);
    }
    EXPECT_FALSE(engine.workerIdle());
    finders.gateOpen = true;
    ASSERT_TRUE(RunEventsUntil([&] { return engine.workerIdle() && host.count("grade") == 1; }));
    // Once a later read has begun, the frame read while the worker ended has been handed over, and a
    // worker started for it has run.
    const int read = device.frames;
    ASSERT_TRUE(RunEventsUntil([&] { return device.frames > read && engine.workerIdle(); }));
    device.readMs = 0;
    EXPECT_EQ(finders.callCount(), 1u);
    EXPECT_EQ(finders.mostRunning, 1);
    engine.requestCapture();
    ASSERT_TRUE(RunEventsUntil([&] { return host.count("grade") == 2 && engine.workerIdle(); }));
    EXPECT_EQ(finders.callCount(), 2u);
}

TEST_F(CameraEngineTest, ReferenceSizeMismatchIsReportedAndDropped)
{
    host.settings.referenceSheet = {400, 300};
    finders.sheets = {{420, 300}};
    openCamera();
    engine.requestCapture();
    ASSERT_TRUE(RunEventsUntil([&] { return host.count("code 18") == 1 && engine.workerIdle(); }));
    EXPECT_EQ(host.count("grade"), 0);
    EXPECT_EQ(host.count("miss"), 0);
}

TEST_F(CameraEngineTest, ManualRunRetriesAfterMissesAndEndsWithOneSheet)
{
    host.settings.mode = 1;
    finders.sheets = {{}, {240, 400}, {400, 300}};  // a miss, a silent drop, a sheet
    openCamera();
    const auto start = Clock::now();
    ASSERT_TRUE(engine.startManualRun());
    EXPECT_FALSE(engine.startManualRun());
    ASSERT_TRUE(RunEventsUntil([&] { return !engine.manualRunActive(); }));
    RunEventsFor(150ms);
    ASSERT_EQ(finders.callCount(), 3u);
    EXPECT_EQ(host.count("grade"), 1);
    EXPECT_EQ(host.count("miss"), 1);
    EXPECT_EQ(host.events.back(), "manual ended");
    EXPECT_FALSE(engine.grading());
    // Each request follows the previous attempt after the re-arm pause.
    EXPECT_GE(finders.calls[0] - start, std::chrono::milliseconds(60));
    for (size_t i = 1; i < finders.calls.size(); ++i)
        EXPECT_GE(finders.calls[i] - finders.calls[i - 1], std::chrono::milliseconds(60)) << i;
}

TEST_F(CameraEngineTest, StopInManualModeEndsTheRunWithoutCapture)
{
    host.settings.mode = 1;
    CameraTimings slowRearm = Timings();
    slowRearm.manualRearmMs = 3000;  // the stop surely comes within the pause, however busy the machine
    CameraGradingEngine engine(host, device, send(), post(), slowRearm, finders.factory());
    ASSERT_TRUE(engine.openCamera());
    ASSERT_TRUE(RunEventsUntil([&] { return host.count("opened") == 1; }));
    ASSERT_TRUE(engine.startManualRun());
    RunEventsFor(20ms);
    engine.endManualRun();
    engine.stopGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !engine.manualRunActive(); }));
    RunEventsFor(50ms);
    EXPECT_EQ(finders.callCount(), 0u);
    closeAndJoin(engine);
}

TEST_F(CameraEngineTest, StopDuringAMissedAttemptIsNotUndone)
{
    host.settings.mode = 1;
    finders.sheets = {{}};
    finders.gateOpen = false;
    openCamera();
    ASSERT_TRUE(engine.startManualRun());
    ASSERT_TRUE(RunEventsUntil([&] { return finders.running == 1; }));
    engine.endManualRun();
    engine.stopGrading();
    finders.gateOpen = true;
    ASSERT_TRUE(RunEventsUntil([&] { return !engine.manualRunActive() && engine.workerIdle(); }));
    RunEventsFor(150ms);
    EXPECT_EQ(finders.callCount(), 1u);
    EXPECT_EQ(host.count("miss"), 1);
}

TEST_F(CameraEngineTest, ClosingDuringGradingStopsAndJoinsEveryThread)
{
    host.settings.mode = 1;
    finders.sheets = {{}};
    openCamera();
    ASSERT_TRUE(engine.startManualRun());
    finders.gateOpen = false;
    ASSERT_TRUE(RunEventsUntil([&] { return finders.running == 1; }));
    host.onGrade = [] { ADD_FAILURE() << "graded while closing"; };
    engine.close();
    finders.gateOpen = true;
    ASSERT_TRUE(RunEventsUntil([&] { return engine.threadsEnded(); }));
    engine.joinAll();
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(engine.openCamera());
    EXPECT_FALSE(engine.startManualRun());
}

// A stop that comes while the capture loop rests between frames ends the rest at once, however long
// it would have been.
TEST_F(CameraEngineTest, AStopEndsTheRestBetweenFramesAtOnce)
{
    CameraTimings slowFrames = Timings();
    slowFrames.framePauseMs = 60'000;
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "closing the camera");
        host.captureEnded_ = false;
        CameraGradingEngine engine(host, device, send(), post(), slowFrames, finders.factory());
        ASSERT_TRUE(engine.openCamera());
        ASSERT_TRUE(RunEventsUntil([&] { return device.frames == 1 && host.previews == 1; }));
        host.previews = 0;
        device.frames = 0;
        const auto stopped = Clock::now();
        if (closing)
            closeAndJoin(engine);
        else
            engine.closeCamera();
        ASSERT_TRUE(RunEventsUntil([&] { return host.captureEnded_; }));
        EXPECT_LT(Clock::now() - stopped, kPromptStop);  // the rest would last a minute
        EXPECT_EQ(device.frames, 0);
        closeAndJoin(engine);
    }
}

// An owner that stopped waiting before the threads' ends arrived (its event loop was told to quit)
// joins them, and is not called once those ends arrive: what it waited with is gone.
TEST_F(CameraEngineTest, AnOwnerThatJoinedIsNotCalledWhenTheEndsArrive)
{
    CameraTimings slowFrames = Timings();
    slowFrames.framePauseMs = 60'000;
    CameraGradingEngine engine(host, device, send(), post(), slowFrames, finders.factory());
    ASSERT_TRUE(engine.openCamera());
    ASSERT_TRUE(RunEventsUntil([&] { return host.previews == 1; }));  // resting, it sends nothing more
    bool called = false;
    engine.close([&] { called = true; });
    engine.joinAll();
    ASSERT_TRUE(RunEventsUntil([&] { return host.captureEnded_; }));
    EXPECT_FALSE(called);
}

// The pacing thread of a manual run sleeps through its re-arm pause and through its wait for the
// attempt's outcome: it wakes for a re-arm, the pause's end or the stop, never to look whether one came.
TEST_F(CameraEngineTest, AManualRunSleepsUntilSomethingHappens)
{
    host.settings.mode = 1;
    CameraTimings timings = Timings();
    timings.manualRearmMs = 300;
    std::atomic<pid_t> pacing = 0;
    // No camera is open, so the request the pause ends in finds no frame, and the outcome never comes.
    // The pacing thread is the only one that sends.
    CameraGradingEngine engine(
        host, device,
        [&](const std::function<void()>& call) {
            pacing = ::gettid();
            port.send(call);
        },
        post(), timings, finders.factory());
    ASSERT_TRUE(engine.startManualRun());
    ASSERT_TRUE(RunEventsUntil([&] { return host.count("manual started") == 1; }));
    const int before = VoluntarySwitches(pacing);
    ASSERT_GE(before, 0);
    RunEventsFor(1s);
    EXPECT_TRUE(engine.grading());  // the pause ended in a request
    const int woken = VoluntarySwitches(pacing) - before;
    std::cout << "the pacing thread woke " << woken << " times in a second\n";
    EXPECT_LT(woken, 10);

    const auto stopped = Clock::now();
    engine.endManualRun();
    ASSERT_TRUE(RunEventsUntil([&] { return !engine.manualRunActive(); }));
    EXPECT_LT(Clock::now() - stopped, kPromptStop);  // the outcome it sleeps for never comes
    EXPECT_EQ(host.events, (std::vector<std::string>{"manual started", "manual ended"}));
    closeAndJoin(engine);
}

} // namespace
