// The camera window with sheets of other types than its key's held under the camera between its own:
// the strays are dropped and the teacher is told why, the key's own sheets are graded as ever.
#include "CameraGradingDlg.h"
#include "EventLoopTurns.h"
#include "MarkFile.h"
#include "StraySheets.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Frames of a stand-in camera, played in the order they are held.
class HeldFrames {
public:
    HeldFrames()
    {
        std::filesystem::create_directories("frames");
        const std::string frames = (std::filesystem::current_path() / "frames" / "%04d.png").string();
        ::setenv("QMK_CAPTURE", ("images:" + frames).c_str(), 1);
    }
    ~HeldFrames() { ::unsetenv("QMK_CAPTURE"); }

    void hold(const cv::Mat& picture, int frames)
    {
        for (int i = 0; i < frames; ++i)
            cv::imwrite(cv::format("frames/%04d.png", m_next++), picture);
    }
    void holdNothing(int frames) { hold(cv::Mat(480, 640, CV_8UC1, cv::Scalar(40)), frames); }

private:
    int m_next = 0;
};

SceneOptions UnderTheCamera(unsigned seed)
{
    return Placed(cv::Size(640, 480), 0.85, seed);
}

} // namespace

TEST_F(StraySheetsAmongTheKeys, TheCameraWindowDropsThemWithTheirReasonAndGradesTheKeys)
{
    HeldFrames camera;
    camera.holdNothing(10);
    camera.hold(SheetOfType(kKeyLayout, "1001", kAllRight, UnderTheCamera(1)), 30);
    for (std::size_t i = 0; i < kStrayLayouts.size(); ++i) {
        camera.holdNothing(10);
        const unsigned seed = static_cast<unsigned>(i + 2);
        camera.hold(SheetOfType(kStrayLayouts[i], kStrayStudent, {}, UnderTheCamera(seed)), 15);
    }
    camera.holdNothing(10);
    camera.hold(SheetOfType(kKeyLayout, "1003", kFirstTwoRight, Worn(UnderTheCamera(9), -3.0, 1.2)), 30);
    camera.holdNothing(30);

    CameraTimings timings;
    timings.autoCaptureMs = 100;
    ModalWatch questions;
    CCameraGradingDlg dlg(nullptr, timings);
    dlg.show();
    dlg.OnOpenCamera();
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }));
    dlg.OnStartStop();
    // What the status line shows while the frames play, to the end of the stream.
    std::set<std::string> shown;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            shown.insert(dlg.StatusText().toStdString());
            return !dlg.Engine().captureThreadActive();
        },
        std::chrono::seconds(90)));

    EXPECT_EQ(questions.seen, std::vector<std::string>{});
    EXPECT_TRUE(shown.contains(kWrongTypeText));
    // A stray is told as it comes under the camera, not for every frame it stays there (a busy machine
    // may pass over a stray's frames unseen).
    const std::vector<std::string> spoken = speech.texts();
    const auto told = std::ranges::count(spoken, std::string(kWrongTypeText));
    EXPECT_GE(told, 1);
    EXPECT_LE(told, std::ssize(kStrayLayouts)) << ::testing::PrintToString(spoken);
    ASSERT_EQ(dlg.Results().rowCount(), 2);
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kExamNumber), "1003");
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kScore), "4.0");
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kExamNumber), "1001");
    EXPECT_EQ(dlg.LogText().find(kStrayStudent), std::string::npos) << dlg.LogText();
    EXPECT_FALSE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, kStrayStudent)));
    messages.answerNext(qmk::MsgResult::Cancel);  // the save question on closing
    dlg.close();
}
