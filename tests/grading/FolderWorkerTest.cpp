// The image-folder worker with stand-in finders and a recording window.
#include "FolderGradingWorker.h"

#include "CardCatalog.h"
#include "CpuTime.h"
#include "DecodeMemoryBudget.h"
#include "DetachedWork.h"
#include "EventLoopTurns.h"
#include "FindSheet.h"
#include "FolderPicture.h"
#include "HostilePictures.h"
#include "ListedPicture.h"
#include "PeakMemory.h"
#include "PromptStop.h"
#include "RecordingSink.h"
#include "ScopedWorkDir.h"
#include "SheetRenderer.h"
#include "SheetWarp.h"

#include <gtest/gtest.h>


#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <optional>
#include <stop_token>
#include <thread>

namespace {

// Records every call as a line; gradeSheet answers from a table of rows.
class RecordingHost : public FolderGradingHost {
public:
    std::vector<FolderJob> jobs;
    std::map<int, SheetGraded> graded;  // rows not listed here add a row
    std::function<void(int)> onGrade;   // runs inside gradeSheet
    std::function<void(int)> onJob;     // runs inside job
    std::vector<int> asked;             // rows whose settings were read, in order
    std::vector<std::string> events;    // everything else, in order
    std::vector<FolderSheet> sheets;
    std::vector<cv::Mat> shown;

    void runStarted() override { events.push_back("started"); }
    std::optional<FolderJob> job(int row) override
    {
        asked.push_back(row);
        if (onJob)
            onJob(row);
        if (row < 0 || row >= static_cast<int>(jobs.size()))
            return std::nullopt;
        return jobs[row];
    }
    void showWorking(const cv::Mat& working) override { shown.push_back(working); }
    void recognitionStatus(int code) override { events.push_back("code " + std::to_string(code)); }
    SheetGraded gradeSheet(const FolderSheet& sheet) override
    {
        events.push_back("grade " + std::to_string(sheet.row));
        sheets.push_back(sheet);
        if (onGrade)
            onGrade(sheet.row);
        auto found = graded.find(sheet.row);
        return found == graded.end() ? SheetGraded::RowAdded : found->second;
    }
    void setStatus(int row, const std::string& status) override
    {
        events.push_back("status " + std::to_string(row) + " " + status);
    }
    void log(const std::string& text) override { events.push_back("log " + text); }
    void countersChanged() override { events.push_back("counters"); }
    void runEnded() override { events.push_back("ended"); }
};

// Finders that see a sheet in a bright working image only; the edge-fitting one reports code 11 on a miss.
SheetFinders BrightPictureFinders(std::vector<std::string>* calls = nullptr)
{
    auto finder = [calls](const char* name, bool reportsMiss) {
        return [=](const cv::Mat& working, int, CornerList& corners, RecognitionSink& sink) {
            if (calls)
                calls->push_back(name);
            if (cv::mean(working)[0] < 128) {
                if (reportsMiss)
                    sink.status(11);
                return cv::Mat();
            }
            corners = {cv::Point(50, 100), cv::Point(50, 300), cv::Point(550, 100), cv::Point(550, 300)};
            return cv::Mat(40, 30, CV_8UC1, cv::Scalar(255));
        };
    };
    return {finder("edge", true), finder("closed", false)};
}

// A window thread stand-in: sends run at once under a lock, posts wait for the test to serve them.
class WorkerFixture : public ::testing::Test {
protected:
    WorkerFixture()
        : worker(host,
                 [this](const std::function<void()>& call) {
                     std::lock_guard lock(hostMutex);
                     call();
                 },
                 [this](std::function<void()> call) {
                     std::lock_guard lock(postMutex);
                     posted.push_back(std::move(call));
                     postArrived.notify_one();
                 },
                 [] { return BrightPictureFinders(); })
    {
        worker.setWorkerCount(1);
        cv::imwrite("bright.png", cv::Mat(800, 600, CV_8UC1, cv::Scalar(230)));
        cv::imwrite("dark.png", cv::Mat(800, 600, CV_8UC1, cv::Scalar(20)));
        dir.write("broken.png", "not a picture");
    }

    // Serves posted calls until the run's end notice has been handled.
    void serveUntilEnded()
    {
        while (worker.active()) {
            std::unique_lock lock(postMutex);
            ASSERT_TRUE(postArrived.wait_for(lock, std::chrono::seconds(10), [&] { return !posted.empty(); }));
            auto call = std::move(posted.front());
            posted.pop_front();
            lock.unlock();
            call();
        }
    }

    FolderJob jobFor(const char* path)
    {
        FolderJob job;
        job.path = path;
        return job;
    }

    ScopedWorkDir dir;
    RecordingHost host;
    std::mutex hostMutex;
    std::mutex postMutex;
    std::condition_variable postArrived;
    std::deque<std::function<void()>> posted;
    FolderGradingWorker worker;
};

} // namespace

TEST_F(WorkerFixture, EachPictureGetsItsStatusAndCountersInOrder)
{
    // A PNG cut off after its header, and a GIF of nothing but its header (Qt's reader decodes GIFs).
    std::vector<unsigned char> png;
    cv::imencode(".png", cv::Mat(800, 600, CV_8UC1, cv::Scalar(230)), png);
    dir.write("cut.png", std::string(png.begin(), png.begin() + 60));
    dir.write("sheet.gif", std::string("GIF89a\x58\x02\x20\x03", 10) + std::string(20, '\0'));
    host.jobs = {jobFor("bright.png"), jobFor("dark.png"), jobFor("broken.png"), jobFor("bright.png"),
                 jobFor("missing.png"), jobFor("cut.png"), jobFor("sheet.gif")};
    host.jobs[1].algorithm = 0; // edge fitting alone reports why it found nothing
    host.graded[3] = SheetGraded::NotAdded; // the grading step dropped this sheet
    host.jobs.push_back(jobFor("bright.png"));
    host.jobs[7].regionText = "700,900,300,300"; // wholly outside the picture
    ASSERT_TRUE(worker.start({0, 1, 2, 3, 4, 5, 6, 7}));
    serveUntilEnded();
    // Every picture that cannot be read says which file and why before its failure line.
    const std::vector<std::string> expected{
        "started",
        "grade 0", "status 0 成功", "counters",
        "code 11", "status 1 失败", "log ◆失败\r\n", "counters",
        "status 2 失败", "log ◆broken.png：无法识别的图片文件：不是图片，或文件已损坏\r\n", "log ◆失败\r\n", "counters",
        "grade 3", "status 3 失败", "counters",
        "status 4 失败", "log ◆missing.png：图片文件无法打开\r\n", "log ◆失败\r\n", "counters",
        "status 5 失败", "log ◆cut.png：图片文件已损坏，无法解码\r\n", "log ◆失败\r\n", "counters",
        "status 6 失败", "log ◆sheet.gif：图片文件已损坏，无法解码\r\n", "log ◆失败\r\n", "counters",
        "status 7 失败", "log ◆bright.png：特定区域（700,900,300,300）不在图片内\r\n", "log ◆失败\r\n", "counters",
        "ended"};
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(host.asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(worker.active());
}

TEST_F(WorkerFixture, AnEmptyListStartsAndEndsAtOnce)
{
    ASSERT_TRUE(worker.start({}));
    serveUntilEnded();
    EXPECT_EQ(host.events, (std::vector<std::string>{"started", "ended"}));
}

// Results that are ready together are handed to the window one a turn of its event loop, so that it
// answers between sheets however many the workers finished meanwhile.
TEST_F(WorkerFixture, ResultsReadyTogetherAreGradedOneATurn)
{
    host.jobs = {jobFor("bright.png"), jobFor("bright.png")};
    ASSERT_TRUE(worker.start({0, 1}));
    {
        // The first result's call and the worker's last: both pictures are done.
        std::unique_lock lock(postMutex);
        ASSERT_TRUE(postArrived.wait_for(lock, std::chrono::seconds(10), [&] { return posted.size() == 2; }));
    }
    std::size_t mostAtOnce = 0;
    while (worker.active()) {
        std::function<void()> call;
        {
            std::lock_guard lock(postMutex);
            ASSERT_FALSE(posted.empty());
            call = std::move(posted.front());
            posted.pop_front();
        }
        const std::size_t before = host.sheets.size();
        call();
        mostAtOnce = std::max(mostAtOnce, host.sheets.size() - before);
    }
    EXPECT_EQ(host.sheets.size(), 2u);
    EXPECT_EQ(mostAtOnce, 1u);
}

TEST_F(WorkerFixture, AStopEndsTheRunAfterThePictureInHand)
{
    host.jobs = {jobFor("bright.png"), jobFor("bright.png"), jobFor("bright.png")};
    host.onGrade = [&](int) { worker.stop(); };
    ASSERT_TRUE(worker.start({0, 1, 2}));
    EXPECT_FALSE(worker.start({0})); // one run at a time
    serveUntilEnded();
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"started", "grade 0", "status 0 成功", "counters", "ended"}));
    ASSERT_TRUE(worker.start({2})); // a new run once the old one has ended
    serveUntilEnded();
    EXPECT_EQ(host.events.back(), "ended");
}

// A full list refuses every later sheet alike: the run ends at the first it refuses, not one message
// per picture left.
TEST_F(WorkerFixture, ASheetThatRefusesTheRestEndsTheRun)
{
    host.jobs = {jobFor("bright.png"), jobFor("bright.png"), jobFor("bright.png")};
    host.graded[1] = SheetGraded::RefusesTheRest;
    ASSERT_TRUE(worker.start({0, 1, 2}));
    serveUntilEnded();
    EXPECT_EQ(host.events, (std::vector<std::string>{"started", "grade 0", "status 0 成功", "counters", "grade 1",
                                                     "status 1 失败", "counters", "ended"}));
}

TEST_F(WorkerFixture, AClosingWindowGetsNoSheetToGrade)
{
    host.jobs = {jobFor("bright.png"), jobFor("bright.png")};
    host.onJob = [&](int) { worker.close(); }; // the window closes while the worker looks for the sheet
    ASSERT_TRUE(worker.start({0, 1}));
    serveUntilEnded();
    EXPECT_EQ(host.events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(host.asked, std::vector<int>{0});

    host.onJob = nullptr; // a window opened again grades as before
    ASSERT_TRUE(worker.start({1}));
    serveUntilEnded();
    EXPECT_EQ(host.events.back(), "ended");
    EXPECT_EQ(host.sheets.size(), 1u);
}

TEST_F(WorkerFixture, SeveralWorkersHandEverythingOverAsOneWorkerDoes)
{
    const char* const paths[] = {"bright.png", "dark.png", "broken.png", "missing.png"};
    for (int i = 0; i < 32; ++i) {
        host.jobs.push_back(jobFor(paths[i * 7 % 4]));
        host.jobs.back().algorithm = i % 2 == 0 ? 0 : 3; // edge fitting alone reports its reason
    }
    host.graded[5] = SheetGraded::NotAdded;
    std::vector<int> rows(host.jobs.size());
    std::iota(rows.begin(), rows.end(), 0);
    ASSERT_TRUE(worker.start(rows));
    serveUntilEnded();
    const std::vector<std::string> oneWorker = host.events;

    for (const int count : {2, 8}) {
        host.events.clear();
        host.asked.clear();
        worker.setWorkerCount(count);
        ASSERT_TRUE(worker.start(rows));
        serveUntilEnded();
        EXPECT_EQ(host.events, oneWorker) << count << " workers";
        std::ranges::sort(host.asked);
        EXPECT_EQ(host.asked, rows) << count << " workers"; // each picture taken up once
    }
}

// A number question is a nested event loop inside gradeSheet; closing the window from there ends the
// run without waiting for the question to be answered, and stops every worker.
TEST_F(WorkerFixture, ClosingDuringANumberQuestionEndsTheRunAtOnce)
{
    for (int i = 0; i < 40; ++i)
        host.jobs.push_back(jobFor("bright.png"));
    std::vector<int> rows(host.jobs.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::chrono::steady_clock::duration closing{};
    host.onGrade = [&](int row) {
        if (row != 3)
            return;
        const auto closed = std::chrono::steady_clock::now();
        worker.close();
        serveUntilEnded(); // the close sequence's own loop
        closing = std::chrono::steady_clock::now() - closed;
        host.events.push_back("question answered");
    };
    worker.setWorkerCount(8);
    ASSERT_TRUE(worker.start(rows));
    serveUntilEnded();
    // Workers that reach the window meanwhile wait for the question to end: a close that waited for them
    // would never end.
    EXPECT_LT(closing, kPromptStop);
    const std::vector<std::string> tail(host.events.end() - 5, host.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"grade 3", "ended", "question answered", "status 3 成功", "counters"}));
    EXPECT_EQ(std::ranges::count(host.events, std::string("ended")), 1);
    EXPECT_LT(host.asked.size(), rows.size()); // no picture taken up after the close

    host.onGrade = nullptr; // the window can run again
    ASSERT_TRUE(worker.start({0}));
    serveUntilEnded();
    EXPECT_EQ(host.events.back(), "ended");
}

TEST_F(WorkerFixture, RegionSubjectiveAreaAndRotationReachTheWindow)
{
    cv::imwrite("tall.png", cv::Mat(1600, 1000, CV_8UC1, cv::Scalar(230)));
    FolderJob job = jobFor("tall.png");
    job.regionText = "200,400,800,800";  // 600 x 600 working image, scale 4/3
    job.subjectiveMode = 3;              // below the sheet
    job.rotation = "逆时针90度";
    host.jobs = {job};
    ASSERT_TRUE(worker.start({0}));
    serveUntilEnded();
    ASSERT_EQ(host.sheets.size(), 1u);
    // Lowest corner at working row 300: picture row 400 + 300 * 800 / 600 = 800.
    EXPECT_EQ(host.sheets[0].subjectiveArea.size(), cv::Size(1000, 800));
    EXPECT_EQ(host.sheets[0].sheet.size(), cv::Size(30, 40)); // the turn touches only what is shown
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].size(), cv::Size(599, 599));
}

TEST_F(WorkerFixture, PicturesNoSheetCanBeFailFastWithTheirReason)
{
    // A thin processing area in a good picture is refused like a thin picture.
    std::vector<hostile::Picture> pictures = hostile::Pictures();
    pictures.push_back({"bright.png", ""});
    host.jobs.clear();
    for (const hostile::Picture& picture : pictures) {
        if (!picture.bytes.empty())
            hostile::Write(picture.name, picture.bytes);
        host.jobs.push_back(jobFor(picture.name.c_str()));
    }
    host.jobs.back().regionText = "0,0,600,70";
    for (int row = 0; row < static_cast<int>(host.jobs.size()); ++row) {
        host.events.clear();
        const PeakMemoryGrowth memory;
        const auto started = ProcessCpuTime();  // the worker's thread with the test's
        ASSERT_TRUE(worker.start({row}));
        serveUntilEnded();
        EXPECT_LT(ProcessCpuTime() - started, hostile::kRefusalWork) << pictures[row].name;
        EXPECT_LT(memory.bytes(), 200 << 20) << pictures[row].name;
        ASSERT_EQ(host.events.size(), 6u) << pictures[row].name;
        EXPECT_EQ(host.events[1], "status " + std::to_string(row) + " 失败");
        const std::string& told = host.events[2];
        EXPECT_TRUE(told.starts_with("log ◆" + pictures[row].name + "：") && told.ends_with("不予处理\r\n")) << told;
        EXPECT_EQ(host.events[3], "log ◆失败\r\n");
    }
    EXPECT_TRUE(host.sheets.empty());
    EXPECT_EQ(host.events[2], "log ◆" + pictures.back().name + "：处理区域的长宽比超过8:1（600*70），不是答题卡，不予处理\r\n");
}

// Every decode is held at a gate, as a slow picture holds it, so each stop leaves its run's decodes
// running. Started again on the same pictures, a run takes those decodes up; on other pictures it gets
// the threads left under the ceiling and waits for the rest, and its stop takes those back at once.
TEST_F(WorkerFixture, StoppedRunsLeaveNoMoreDecodesThanTheCeiling)
{
    constexpr int kWorkers = 8;
    constexpr int kCycles = 5;
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    for (int i = 0; i < kWorkers * (kCycles + 1); ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        std::filesystem::copy_file("bright.png", name);
        host.jobs.push_back(jobFor(name.c_str()));
    }
    worker.setWorkerCount(kWorkers);
    const auto asked = [&] {
        std::lock_guard lock(hostMutex);
        return host.asked.size();
    };
    std::optional<qmk::ScopedDetachedGate> gate(std::in_place);
    // A run on the eight pictures from `first`, stopped once each worker has taken one up.
    const auto stopAfterTakingUp = [&](int first) {
        std::vector<int> rows(kWorkers);
        std::iota(rows.begin(), rows.end(), first);
        const std::size_t before = asked();
        ASSERT_TRUE(worker.start(rows));
        ASSERT_TRUE(RunEventsUntil([&] { return asked() == before + kWorkers; }, std::chrono::seconds(60)));
        worker.stop();
        serveUntilEnded();
    };
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        stopAfterTakingUp(0);
        EXPECT_LE(qmk::CountDetached().threads, kWorkers) << cycle;
    }
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        stopAfterTakingUp(kWorkers * cycle);
        EXPECT_LE(qmk::CountDetached().threads, qmk::kMaxDetachedThreads) << cycle;
        EXPECT_EQ(qmk::CountDetached().queued, 0) << cycle;
    }
    EXPECT_GT(gate->held(), 0); // the stops returned while decodes still ran
    EXPECT_EQ(std::ranges::count(host.events, std::string("ended")), 2 * kCycles);
    EXPECT_TRUE(host.sheets.empty());

    // Once the threads are free, every picture is read.
    gate.reset();
    std::vector<int> rows(host.jobs.size());
    std::iota(rows.begin(), rows.end(), 0);
    ASSERT_TRUE(worker.start(rows));
    serveUntilEnded();
    EXPECT_EQ(host.sheets.size(), rows.size());
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
}

namespace {

// A large picture whose decode waits for its share of the decode memory: the test holds all of it.
class ListedPictureWhile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
        hostile::Write("large.png", hostile::BlankPng(9000, 9000));  // 81 MB in grey
        std::optional<qmk::DecodeMemoryBudget::Reservation> all = budget.reserve(budget.capacity());
        ASSERT_TRUE(all);
        whole.emplace(std::move(*all));
    }

    // A run reading the picture, stopped once `waits` holds: it ends at once, with no picture.
    static void StopARunOnce(const std::function<bool()>& waits)
    {
        std::stop_source run;
        std::optional<ListedPicture> stopped = ListedPicture{};
        std::thread reading([&] { stopped = LoadListedPictureWhile("large.png", "", run.get_token()); });
        EXPECT_TRUE(RunEventsUntil(waits, std::chrono::seconds(60)));
        run.request_stop();
        reading.join();
        EXPECT_FALSE(stopped);
    }

    ScopedWorkDir dir;
    qmk::DecodeMemoryBudget& budget = qmk::ProcessDecodeBudget();
    std::optional<qmk::DecodeMemoryBudget::Reservation> whole;
};

} // namespace

// A stopped run's decode that waits for its share of the decode memory gives its turn up, so stopped
// runs hold no place in that queue.
TEST_F(ListedPictureWhile, ADecodeNobodyWaitsForGivesUpItsTurnForDecodeMemory)
{
    StopARunOnce([&] { return budget.waiting() == 1; });
    EXPECT_TRUE(qmk::WaitForDetached(kPromptStop));  // held for ever where it kept its turn
    EXPECT_EQ(budget.waiting(), 0u);
}

// A run stopped and started again before the decode it left has ended takes that decode up, also one
// that gave its turn for decode memory up meanwhile: here the decode is held at a gate while nobody
// waits for it, so that it gives its turn up only after the run has come back. Let through, it takes
// its turn again and decodes the picture for that run, and no second decode starts beside it.
TEST_F(ListedPictureWhile, ARunStartedAgainTakesUpTheDecodeThatGaveItsTurnUp)
{
    std::stop_source second;
    std::optional<ListedPicture> again;
    std::atomic<bool> returned = false;
    std::thread secondRun;
    {
        qmk::ScopedDetachedGate gate;
        StopARunOnce([&] { return gate.held() == 1; });
        secondRun = std::thread([&] {
            again = LoadListedPictureWhile("large.png", "", second.get_token());
            returned = true;
        });
        EXPECT_TRUE(RunEventsUntil([&] { return ListedPictureWaiters() == 1; }, std::chrono::seconds(60)));
        EXPECT_EQ(qmk::CountDetached().threads, 1);
    }
    // Given up at once, taken up again: the decode waits its turn for the second run.
    EXPECT_TRUE(RunEventsUntil([&] { return budget.waiting() == 1 || returned; }, std::chrono::seconds(60)));
    EXPECT_FALSE(returned);
    whole.reset();
    secondRun.join();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->refusal, "");
    EXPECT_EQ(again->grey.size(), cv::Size(9000, 9000));
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
}

TEST(FolderFindSheet, StrategiesRunTheirFindersInOrder)
{
    struct Case {
        int algorithm;
        bool bright;
        std::vector<std::string> calls;
        bool found;
    };
    const Case cases[] = {
        {0, false, {"edge"}, false},
        {1, false, {"edge", "closed"}, false},
        {1, true, {"edge"}, true},
        {2, false, {"closed"}, false},
        {3, false, {"closed", "edge"}, false},
        {7, true, {"closed"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        const SheetFinders finders = BrightPictureFinders(&calls);
        const cv::Mat working(450, 600, CV_8UC1, cv::Scalar(c.bright ? 230 : 20));
        EXPECT_EQ(FindSheet(c.algorithm, working, 50, finders, nullptr, NullRecognitionSink()).has_value(), c.found);
        EXPECT_EQ(calls, c.calls) << "algorithm " << c.algorithm;
    }
}

namespace {

// A card20h sheet on a dark desk, with `paperMargin` of paper around its print.
PlacedSheet OnADarkDesk(const Card& layout, double paperMargin, double rotationDegrees)
{
    SceneOptions scene;
    scene.pictureSize = cv::Size(600, 450);
    scene.sheetShare = 0.75;
    scene.paperMargin = paperMargin;
    scene.rotationDegrees = rotationDegrees;
    return PlaceInScene(RenderSheet(layout, {"12345", {{1, "A"}}}, RenderOptions{}).image, scene);
}

} // namespace

// A sheet cut right to its printed border, lying on a dark desk: no finder finds the border, and the
// refusal tells the teacher what to change.
TEST(FolderFindSheet, ASheetCutToItsBorderOnADarkDeskIsRefusedWithWhatToChange)
{
    const std::unique_ptr<Card> layout = CreateCard("card20h");
    const PlacedSheet placed = OnADarkDesk(*layout, 0.0, 3.0);
    for (int algorithm = 0; algorithm < 4; ++algorithm) {
        RecordingSink sink;
        const std::optional<FoundSheet> found =
            FindSheet(algorithm, placed.picture, 50, SheetFinders::Recognition(), layout.get(), sink);
        EXPECT_FALSE(found) << algorithm;
        ASSERT_EQ(sink.codes, std::vector<int>{RecognitionStatus::kNoPrintedBorder}) << algorithm;
        EXPECT_EQ(FolderStatusText(sink.codes[0]),
                  "定位块或边框不符：没有找到印刷边框，请把答题卡放在浅色背景上，或保留印刷边框外的纸边");
    }
}

TEST(FolderFindSheet, ASheetThatIsNotTheLayoutTheRightWayUpIsRefusedAndTheNextFinderTries)
{
    const std::unique_ptr<Card> layout = CreateCard("card20h");
    const PlacedSheet placed = OnADarkDesk(*layout, 0.06, 0.0);
    // Edge fitting hands the sheet back upside down, the closed-region finder the right way up.
    const auto finder = [&](bool upsideDown) {
        return [&, upsideDown](const cv::Mat& working, int, CornerList& corners, RecognitionSink&) {
            corners = placed.corners;
            cv::Mat sheet = NormalizeOrientation(WarpSheet(working, corners));
            if (upsideDown)
                cv::rotate(sheet, sheet, cv::ROTATE_180);
            return sheet;
        };
    };
    const SheetFinders finders{finder(true), finder(false)};
    const int edgeThenClosed = 1;

    RecordingSink sink;
    const std::optional<FoundSheet> checked = FindSheet(edgeThenClosed, placed.picture, 50, finders, layout.get(), sink);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->finder, SheetFinderKind::ClosedRegion);
    EXPECT_EQ(sink.codes, std::vector<int>{RecognitionStatus::kNoOrientationMark});

    RecordingSink noCheck;
    const std::optional<FoundSheet> unchecked = FindSheet(edgeThenClosed, placed.picture, 50, finders, nullptr, noCheck);
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->finder, SheetFinderKind::EdgeFitting);
    EXPECT_TRUE(noCheck.codes.empty());
}

TEST(FolderFindSheet, WorkingPictureIsTheAreaScaledTo600Wide)
{
    const cv::Mat grey(3000, 2000, CV_8UC1, cv::Scalar(200));
    EXPECT_EQ(PrepareWorkingPicture(grey, "")->working.size(), cv::Size(600, 900));
    EXPECT_EQ(PrepareWorkingPicture(grey, "100,100,800,600")->working.size(), cv::Size(600, 450));
    EXPECT_EQ(PrepareWorkingPicture(grey, "1900,2900,800,600")->area, cv::Rect(1900, 2900, 100, 100));
    EXPECT_FALSE(PrepareWorkingPicture(grey, "5000,0,800,600"));
    EXPECT_FALSE(PrepareWorkingPicture(cv::Mat(), ""));
}
