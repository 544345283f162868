// The essay window's close box on a real desktop: a click on the box the window manager draws asks, like
// "关闭" and Esc, whether to save the scores given since the last save, and the window closes only once
// the teacher has answered.
#include "WindowChecks.h"

#include "../essay/EssayWindowDriver.h"
#include "EventLoopTurns.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "SubjectiveGradingDlg.h"

#include <opencv2/imgcodecs.hpp>

namespace {

using EssayCloseBox = DesktopTest;

// The middle of the close button, the last of openbox's title-bar buttons: a square as high as the title
// bar, at the right end of the frame.
QPoint CloseBoxOf(X11Desktop& desktop, const QWidget& window)
{
    const std::optional<QRect> frame = desktop_checks::FrameOnceManaged(desktop, window);
    EXPECT_TRUE(frame) << desktop_checks::Named(window) << " was never framed";
    const int titleBar = window.mapToGlobal(QPoint(0, 0)).y() - frame.value_or(QRect()).top();
    return {frame.value_or(QRect()).right() - titleBar / 2, frame.value_or(QRect()).top() + titleBar / 2};
}

} // namespace

TEST_F(EssayCloseBox, AsksBeforeClosingAndStaysOnCancel)
{
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", "初一");
    dir.write("data/初一/result.csv", qmk::ToGbk("考号,姓名,班级,总分,\r\n1001,张三,1,10.0,\r\n"));
    std::filesystem::create_directories("data/初一/bmps");
    cv::imwrite("data/初一/bmps/1001_zgt.bmp", cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)));

    CSubjectiveGradingDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal); // as the main window's menu runs it
    dlg.show();
    SetUpQuestions(dlg, "1", {{"", "10"}});
    ClickKeypad(dlg, "7+");
    ASSERT_EQ(Cell(dlg, 1306, 0, 5), "7.0");
    const QPoint closeBox = CloseBoxOf(Desktop(), dlg);
    const std::size_t shown = messages.requests().size();

    messages.answerNext(qmk::MsgResult::Cancel);
    Desktop().Click(closeBox);
    ASSERT_TRUE(RunEventsUntil([&] { return messages.requests().size() == shown + 1; }));
    EXPECT_EQ(messages.requests().back().buttons, qmk::MsgButtons::YesNoCancel);
    EXPECT_TRUE(dlg.isVisible()); // the close event was handled whole once the question was answered

    messages.answerNext(qmk::MsgResult::No);
    Desktop().Click(closeBox);
    EXPECT_TRUE(RunEventsUntil([&] { return !dlg.isVisible(); }));
    EXPECT_EQ(messages.requests().size(), shown + 2);
    EXPECT_FALSE(std::filesystem::exists("data/初一/result_zgt.csv"));
}
