// The correction window offscreen: the grade it opens, the filter, runs over the rows with the picture
// window driven by keys through the window system while the window runs modally, and when closing asks
// about unsaved corrections.
#include "CorrectionViewerDriver.h"

#include "DecodeMemoryBudget.h"
#include "DetachedWork.h"
#include "EventLoopTurns.h"
#include "Gbk.h"
#include "HeldDecodeBudget.h"
#include "ImageWindow.h"
#include "MessageBox.h"
#include "PictureWindowLoad.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ResultCorrectDlg.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <iostream>

using qmk::ImageWindow;
using qmk::MsgResult;

namespace {

const char* const kGrade = "初一";
const QString kUnsaved = QStringLiteral("您还没有保存修改结果。不保存退出请点击“确定”。否则请点击“取消”返回。");

// Grade 初一 with ten rows 1000..1009 (1002 has an unanswered question), a key of one question (A,
// 2 points), and a picture with two cells (A filled, B empty) for every row but 1005.
class CorrectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const qmk::ProfileFile settings("qmk.ini");
        settings.write("LastTime", "grade", kGrade);
        settings.write("GradeStudentInfoIn", "1", "初二");
        settings.write("GradeStudentInfoIn", "2", kGrade);
        std::string result = "考号,姓名,班级,总分,第1题,\r\n";
        for (int row = 0; row < 10; ++row) {
            const std::string number = "100" + std::to_string(row);
            result += number + ",学生" + std::to_string(row) + ",1," + (row == 2 ? "0.0,【漏选】,\r\n" : "2.0,A,\r\n");
            if (row == 5)
                continue;
            dir.write("data/初一/bmps/" + number + ".qmk", "11,1,10,10,20,20,1\r\r\n12,2,30,10,40,20,0\r\r\n");
            cv::imwrite("data/初一/bmps/" + number + ".bmp", cv::Mat(40, 60, CV_8UC3, cv::Scalar::all(255)));
        }
        dir.write("data/初一/result.csv", qmk::ToGbk(result));
        dir.write("data/初一/LastExamKeys.csv", qmk::ToGbk("2024年-3月-8号,初一,数学\r\n1,A,单选,2.0\r\n"));
    }

    static QString Text(const QWidget& dlg, const char* id)
    {
        return dlg.findChild<QLabel*>(QString::fromLatin1(id))->text();
    }
    static QPushButton* Button(const QWidget& dlg, const char* id)
    {
        return dlg.findChild<QPushButton*>(QString::fromLatin1(id));
    }

    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(CorrectionWindowTest, OpensTheLastGradeAndAppliesTheFilterAtTheNextSwitch)
{
    qmk::ScopedMessageRecorder messages;
    CResultCorrectDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("手动修改阅卷结果"));
    EXPECT_EQ(dlg.objectName(), QStringLiteral("IDD174"));
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("1130"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("初一"));  // sorted by code point
    EXPECT_EQ(combo->currentText(), QStringLiteral("初一"));
    EXPECT_EQ(dlg.findChild<QGroupBox*>(QStringLiteral("1131"))->title(), QStringLiteral("初一"));
    EXPECT_EQ(dlg.List().rowCount(), 10);
    EXPECT_EQ(Text(dlg, "1127") + Text(dlg, "1126") + Text(dlg, "1128"), QStringLiteral("01010"));
    EXPECT_EQ(app.m_nQuestionCount, 1);
    EXPECT_EQ(app.m_strGrade, kGrade);
    EXPECT_TRUE(messages.texts().isEmpty());

    dlg.findChild<QCheckBox*>(QStringLiteral("1252"))->click();
    EXPECT_EQ(dlg.List().rowCount(), 10);  // the filter waits for the switch
    Button(dlg, "1129")->click();
    ASSERT_EQ(dlg.List().rowCount(), 1);
    EXPECT_EQ(dlg.List().cell(0, 0), "1002");
    EXPECT_EQ(Text(dlg, "1128"), QStringLiteral("1"));

    combo->setCurrentIndex(1);  // 初二 has no results
    Button(dlg, "1129")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有找到 data/初二/result.csv。")});
    EXPECT_EQ(dlg.List().rowCount(), 0);
    EXPECT_EQ(app.m_strGrade, "初二");
    EXPECT_EQ(app.m_nQuestionCount, 1);  // the key stays as it was
}

TEST_F(CorrectionWindowTest, ARunShowsRowsInTurnWithSwitchAndStartDisabledUntilItEnds)
{
    qmk::ScopedMessageRecorder messages;
    CResultCorrectDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal); // as the main window runs it
    dlg.show();
    struct Shown {
        int row;
        QString counters;
        bool switchEnabled;
        bool startEnabled;
    };
    std::vector<Shown> shown;
    auto record = [&](ImageWindow& window) {
        shown.push_back({dlg.m_nCurrentRow, Text(dlg, "1127") + "/" + Text(dlg, "1126"),
                         Button(dlg, "1129")->isEnabled(), Button(dlg, "1125")->isEnabled()});
        window_input::Key(window, Qt::Key_Return);
    };
    dlg.findChild<QTableWidget*>(QStringLiteral("1122"))->selectRow(3);
    RunViewer(dlg, record);
    ASSERT_EQ(shown.size(), 2u);  // rows 3 and 4; 1005 has no picture
    EXPECT_EQ(shown[0].counters, QStringLiteral("4/6"));
    EXPECT_EQ(shown[1].counters, QStringLiteral("5/5"));
    EXPECT_FALSE(shown[0].switchEnabled || shown[0].startEnabled);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("图片不存在，请查看是否正确保存。")});
    EXPECT_EQ(Text(dlg, "1127") + "/" + Text(dlg, "1126"), QStringLiteral("6/4"));  // the last row tried
    EXPECT_TRUE(Button(dlg, "1129")->isEnabled() && Button(dlg, "1125")->isEnabled());
    EXPECT_FALSE(ImageWindow::Exists(CResultCorrectDlg::kViewerWindow));

    // Closing the picture window ends a continuous run.
    shown.clear();
    dlg.findChild<QTableWidget*>(QStringLiteral("1122"))->selectRow(7);
    RunViewer(dlg, [&](ImageWindow& window) {
        shown.push_back({dlg.m_nCurrentRow, {}, false, false});
        window.close();
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 8);

    // A single sheet without a selection is row 0, whatever key ends it.
    shown.clear();
    dlg.findChild<QTableWidget*>(QStringLiteral("1122"))->clearSelection();
    dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();
    RunViewer(dlg, record);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 1);
    dlg.m_bSaved = true;
}

// A stored picture that is there but refused is told with its file and why, not as missing.
TEST_F(CorrectionWindowTest, AStoredPictureRefusedIsToldWithItsFileAndWhy)
{
    dir.write("data/初一/bmps/1003.bmp", "BM not a bitmap");
    qmk::ScopedMessageRecorder messages;
    CResultCorrectDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    dlg.findChild<QTableWidget*>(QStringLiteral("1122"))->selectRow(3);
    dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();
    int shown = 0;
    RunViewer(dlg, [&](ImageWindow&) { ++shown; });
    ASSERT_TRUE(RunEventsUntil([&] { return Button(dlg, "1125")->isEnabled() && !messages.texts().isEmpty(); }));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("1003.bmp："))) << messages.texts()[0].toStdString();
    EXPECT_FALSE(ImageWindow::Exists(CResultCorrectDlg::kViewerWindow));
}

TEST_F(CorrectionWindowTest, ClosingAsksOnlyWhileARunsCorrectionsAreUnsaved)
{
    enum class Close { Button, Escape, CloseBox };
    struct Case {
        const char* what;
        bool run;
        bool save;
        bool saveFails;
        bool clickAfterSave;  // a cell turned over after the save, in the same run
        Close close;
        bool closeWhileShown;  // closed while the picture window shows a sheet
        bool asked;
    };
    const Case cases[] = {
        {"opened, closed", false, false, false, false, Close::Button, false, false},
        {"opened, Esc", false, false, false, false, Close::Escape, false, false},
        {"run, closed", true, false, false, false, Close::Button, false, true},
        {"run, saved, closed", true, true, false, false, Close::Button, false, false},
        {"run, save failed, closed", true, true, true, false, Close::Button, false, true},
        {"run, saved, a cell clicked, closed", true, true, false, true, Close::Button, false, true},
        {"Esc during a run", true, false, false, false, Close::Escape, true, true},
        {"close box during a run", true, false, false, false, Close::CloseBox, true, true},
    };
    for (const Case& c : cases) {
        qmk::ScopedMessageRecorder messages;  // the question's default answer is Cancel
        CResultCorrectDlg dlg;
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        auto close = [&] {
            switch (c.close) {
            case Close::Button: Button(dlg, "1")->click(); break;
            case Close::Escape: window_input::Key(dlg, Qt::Key_Escape); break;
            case Close::CloseBox: dlg.close(); break;
            }
        };
        if (c.run) {
            dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();
            RunViewer(dlg, [&](ImageWindow& window) {
                if (c.save) {
                    if (c.saveFails)
                        std::filesystem::create_directories("data/初一/result.csv.tmp");
                    Button(dlg, "1124")->click();
                    std::filesystem::remove("data/初一/result.csv.tmp");
                }
                if (c.clickAfterSave)
                    window_input::Click(window, AtPicturePixel(window, 35, 15)); // B, empty until now
                if (c.closeWhileShown)
                    close();  // the close path takes the picture window away, which ends the run
                else
                    window_input::Key(window, Qt::Key_Return);
            });
        }
        if (!c.closeWhileShown)
            close();
        EXPECT_EQ(messages.texts().count(kUnsaved), c.asked ? 1 : 0) << c.what;
        if (c.saveFails) {
            EXPECT_TRUE(messages.texts().contains(QStringLiteral("拒绝访问 data/初一/result.csv。"))) << c.what;
        }
        EXPECT_EQ(dlg.isVisible(), c.asked) << c.what;  // Cancel keeps the window
        EXPECT_FALSE(ImageWindow::Exists(CResultCorrectDlg::kViewerWindow)) << c.what;
        if (c.asked) {
            messages.answerNext(MsgResult::Ok);
            Button(dlg, "1")->click();
            EXPECT_FALSE(dlg.isVisible()) << c.what;
        }
    }
}

namespace {

// The sheet pictures of the fixture: white, 60 × 40.
const cv::Size kSheetSize(60, 40);

bool ShowsTheSheet(const ImageWindow& window)
{
    return window.Picture().size() == kSheetSize &&
           cv::norm(window.Picture(), cv::Mat(kSheetSize, CV_8UC3, cv::Scalar::all(255)), cv::NORM_INF) == 0;
}

bool SaysReading(const ImageWindow& window, const QWidget& owner)
{
    const cv::Mat reading = qmk::ReadingPicture(QSize(kSheetSize.width, kSheetSize.height), &owner);
    return window.Picture().size() == reading.size() && cv::norm(window.Picture(), reading, cv::NORM_INF) == 0;
}

// A turn that shows a sheet does milliseconds of work, more under the sanitizers. The bound is on work:
// a busy machine stretches the wall clock.
constexpr auto kLongestTurnWork = std::chrono::milliseconds(500) * kSanitizerSlowdown;
// The test holds the decode memory until the windows have turned while the decode waited, or this long.
constexpr auto kHeldAtMost = std::chrono::seconds(20);
constexpr int kTurns = 20;

} // namespace

// A folder run of large photos can hold the whole decode memory for seconds; the test holds it here. The
// sheet's picture window opens at once, saying that the picture is being read, and the windows go on
// answering meanwhile; the sheet follows once its picture has its share of the memory. Closed before
// that, the picture window gives the decode up, and the run ends with nothing shown.
TEST_F(CorrectionWindowTest, TheSheetWindowOpensAtOnceWhileARunHoldsTheDecodeMemory)
{
    for (const bool closedWhileReading : {false, true}) {
        SCOPED_TRACE(closedWhileReading ? "closed while reading" : "read");
        qmk::ScopedMessageRecorder messages;
        CResultCorrectDlg dlg;
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();  // row 0 only
        const qmk::DecodeMemoryBudget& budget = qmk::ProcessDecodeBudget();
        HeldDecodeBudget held(kHeldAtMost);
        EventLoopTurns turns;
        bool saidReading = false;
        bool shownWhileHeld = false;
        bool shown = false;
        int turnsWaited = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            turns.beat();
            ImageWindow* window = ImageWindow::Find(CResultCorrectDlg::kViewerWindow);
            if (!window || !window->isVisible() || !window->windowHandle()->isExposed())
                return;
            if (ShowsTheSheet(*window)) {
                shown = true;
                shownWhileHeld = held.held();
                window_input::Key(*window, Qt::Key_Escape);
                return;
            }
            if (held.held() && budget.waiting() > 0 && ++turnsWaited == kTurns) {
                saidReading = SaysReading(*window, dlg);
                if (closedWhileReading)
                    window->close();
                else
                    held.release();
            }
        });
        beat.start(0);
        turns.beat();
        window_input::Click(*Button(dlg, "1125"));  // returns when the run has ended
        beat.stop();
        std::cout << (closedWhileReading ? "closed while reading: " : "read: ") << turns.text() << "\n";
        EXPECT_TRUE(saidReading);  // in the windows' turns while the decode waited
        EXPECT_LT(turns.work, kLongestTurnWork);
        EXPECT_FALSE(shownWhileHeld);
        EXPECT_EQ(shown, !closedWhileReading);
        if (closedWhileReading) {
            EXPECT_TRUE(RunEventsUntil([&] { return budget.waiting() == 0; }));
            EXPECT_TRUE(held.held());
            held.release();
            EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
            QCoreApplication::processEvents();  // what the decode would have posted
            EXPECT_FALSE(ImageWindow::Exists(CResultCorrectDlg::kViewerWindow));
        }
        EXPECT_TRUE(messages.texts().isEmpty());
        dlg.m_bSaved = true;
    }
}
