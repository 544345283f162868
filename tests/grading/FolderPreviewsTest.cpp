// The image-folder window's previews of a clicked row and of the threshold slider, and the thread
// that builds them.
#include "FolderPreviews.h"

#include "DetachedWork.h"
#include "HostilePictures.h"
#include "PeakMemory.h"
#include "PreviewBuilder.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

TEST(FolderPreviews, ShowTheWorkingImageAndTheThresholdedArea)
{
    ScopedWorkDir dir;
    cv::Mat picture(1600, 1200, CV_8UC1, cv::Scalar(200));
    picture(cv::Rect(100, 100, 50, 50)).setTo(0);
    cv::imwrite("sheet.png", picture);

    const FolderPreview working = WorkingPreview("sheet.png", "", "逆时针90度");
    EXPECT_TRUE(working.refusal.empty());
    EXPECT_EQ(working.picture.size(), cv::Size(799, 599));
    const FolderPreview region = WorkingPreview("sheet.png", "0,0,800,400", "无");
    EXPECT_EQ(region.picture.size(), cv::Size(600, 300));

    const FolderPreview threshold = ThresholdPreview("sheet.png", "0,0,400,400", 50);
    ASSERT_EQ(threshold.picture.size(), cv::Size(400, 400));
    EXPECT_EQ(threshold.picture.at<unsigned char>(125, 125), 0);
    EXPECT_EQ(threshold.picture.at<unsigned char>(300, 300), 255);

    const FolderPreview missing = ThresholdPreview("missing.png", "", 50);
    EXPECT_TRUE(missing.picture.empty());
    EXPECT_EQ(missing.refusal, "图片文件无法打开");
}

TEST(FolderPreviews, PicturesNoSheetCanBeRefusedFastAndInLittleMemory)
{
    ScopedWorkDir dir;
    for (const hostile::Picture& picture : hostile::Pictures()) {
        hostile::Write(picture.name, picture.bytes);
        for (const bool threshold : {false, true}) {
            const PeakMemoryGrowth memory;
            const auto started = std::chrono::steady_clock::now();
            const FolderPreview preview = threshold ? ThresholdPreview(picture.name, "", 50)
                                                    : WorkingPreview(picture.name, "", "无");
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1) * kSanitizerSlowdown) << picture.name;
            EXPECT_LT(memory.bytes(), 200 << 20) << picture.name;
            EXPECT_TRUE(preview.picture.empty()) << picture.name;
            EXPECT_TRUE(preview.refusal.ends_with("不予处理")) << picture.name << ": " << preview.refusal;
        }
    }
}

namespace {

// Builds that wait at a gate the test opens, counting those begun.
class GatedBuilds {
public:
    PreviewBuilder::Build build(int width)
    {
        return [gate = m_gate, begun = m_begun, width] {
            ++*begun;
            gate.wait();
            return FolderPreview{cv::Mat(1, width, CV_8UC1), {}};
        };
    }
    void open() { m_opener.set_value(); }
    int begun() const { return *m_begun; }

private:
    std::promise<void> m_opener;
    std::shared_future<void> m_gate = m_opener.get_future().share();
    std::shared_ptr<std::atomic<int>> m_begun = std::make_shared<std::atomic<int>>(0);
};

// Calls posted to the window, run when the test serves them.
class PostedCalls {
public:
    PreviewBuilder::Post post()
    {
        return [this](std::function<void()> call) {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
        };
    }
    // Once every build has ended, runs what they posted.
    void serve()
    {
        ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(10)));
        std::lock_guard lock(m_mutex);
        for (const auto& call : m_calls)
            call();
        m_calls.clear();
    }
    bool empty()
    {
        std::lock_guard lock(m_mutex);
        return m_calls.empty();
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
};

} // namespace

TEST(PreviewBuilder, OnlyTheNewestRequestIsShownAndNothingOnceDroppedOrGone)
{
    PostedCalls window;
    std::vector<int> shown;
    const PreviewBuilder::Show show = [&](const FolderPreview& preview) { shown.push_back(preview.picture.cols); };
    PreviewBuilder builder(window.post());

    // The first is being built when two more come: the second is never begun, the first is dropped.
    GatedBuilds slow;
    builder.request(slow.build(1), show);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.begun() == 1; }, 10000));
    builder.request(slow.build(2), show);
    builder.request(slow.build(3), show);
    EXPECT_TRUE(builder.pending());
    slow.open();
    window.serve();
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(slow.begun(), 2);
    EXPECT_FALSE(builder.pending());

    // Dropped before it arrived: a closing window.
    GatedBuilds dropped;
    builder.request(dropped.build(4), show);
    builder.drop();
    EXPECT_FALSE(builder.pending());
    dropped.open();
    window.serve();
    EXPECT_EQ(shown, std::vector<int>{3});

    // The window is gone while the build goes on: nothing is posted to it.
    GatedBuilds orphaned;
    auto gone = std::make_unique<PreviewBuilder>(window.post());
    gone->request(orphaned.build(5), show);
    ASSERT_TRUE(QTest::qWaitFor([&] { return orphaned.begun() == 1; }, 10000));
    gone.reset();
    orphaned.open();
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(10)));
    EXPECT_TRUE(window.empty());
}
