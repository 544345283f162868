// Grading a folder, then correcting two sheets in the correction window, run modally as the main window
// runs it, with clicks and keys delivered through the window system as a teacher's arrive: the
// corrected cells and totals reach result.csv and the redrawn picture replaces the stored one.
#include "CorrectionViewerDriver.h"

#include "../grading/GradingExam.h"

#include "CardCatalog.h"
#include "EventLoopTurns.h"
#include "ImageFolderGradingDlg.h"
#include "MarkFile.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "ResultCorrectDlg.h"
#include "ScopedWorkDir.h"
#include "SheetPicture.h"
#include "SheetRenderer.h"
#include "Sound.h"
#include "Speech.h"
#include "TextFile.h"
#include "Gbk.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTableWidget>

#include <functional>

#include <opencv2/imgcodecs.hpp>

namespace {

// The sheet of a student as photographed, written into pics/.
void WritePicture(const std::string& name, const std::string& code, const std::map<int, std::string>& answers)
{
    const auto card = CreateCard("card20h");
    const SheetMarks marks{std::string(card->getcodenum() - code.size(), 'X') + code, answers};
    SceneOptions scene;
    scene.pictureSize = cv::Size(1200, 1600);
    scene.rotationDegrees = 1.0;
    scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
    cv::imwrite("pics/" + name, PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture);
}

class CorrectionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpGradingExam(app, "card20h");
        std::filesystem::create_directories("pics");
    }

    // The pictures of pics/ graded by the image-folder window and saved.
    static void GradeAndSave()
    {
        CImageFolderGradingDlg grading;
        grading.m_strFolder = "pics";
        grading.OnFindImages();
        grading.OnStartGrading();
        ASSERT_TRUE(RunEventsUntil([&] { return !grading.IsGrading(); }, std::chrono::seconds(60)));
        grading.OnSaveResults();
    }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};

} // namespace

TEST_F(CorrectionEndToEnd, AClickInTheViewerReachesResultCsvAndTheSheetPicture)
{
    WritePicture("01.png", "1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}});
    WritePicture("02.png", "1002", {{1, "A"}, {2, "C"}});
    GradeAndSave();
    const std::string graded = qmk::FromGbk(qmk::ReadFileBytes("data/初一/result.csv").value());
    ASSERT_NE(graded.find("1001,张三,1,10.0,A,B,C,D,AB,\r\n"), std::string::npos) << graded;
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", kGrade);

    app.m_nQuestionCount = 0;  // the correction window takes the key from LastExamKeys.csv
    CResultCorrectDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    ASSERT_EQ(dlg.List().rowCount(), 2);
    ASSERT_EQ(dlg.List().cell(0, 0), "1002");
    ASSERT_EQ(dlg.List().cell(1, 0), "1001");
    EXPECT_EQ(app.m_nQuestionCount, 5);
    auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1122"));
    window_input::Click(*list->viewport(), list->visualItemRect(list->item(0, 1)).center());
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1138")));
    ASSERT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("1138"))->isChecked());

    const qmk::CorrectionMark emptyB2 = MarkCell(kGrade, "1002", 22);  // 1002 answered A and C
    const qmk::CorrectionMark filledA = MarkCell(kGrade, "1001", 11);
    const qmk::CorrectionMark emptyC = MarkCell(kGrade, "1001", 53);
    ASSERT_TRUE(filledA.bFilled);
    std::vector<std::string> shown;
    RunViewer(dlg, [&](qmk::ImageWindow& window) {
        shown.push_back(dlg.m_strExamNo);
        if (dlg.m_strExamNo == "1002") {
            ClickCell(window, emptyB2);
            EXPECT_EQ(dlg.List().cell(0, 5), "【BC】");
            window_input::Key(window, Qt::Key_Return);  // on to 1001
            return;
        }
        ClickCell(window, filledA);
        ClickCell(window, emptyC);
        EXPECT_EQ(window.Picture().at<cv::Vec3b>(filledA.y1, (filledA.x1 + filledA.x2) / 2), cv::Vec3b(204, 204, 204));
        window_input::Key(window, Qt::Key_Escape);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"1002", "1001"}));
    EXPECT_FALSE(qmk::ImageWindow::Exists(CResultCorrectDlg::kViewerWindow));
    EXPECT_EQ(dlg.List().cell(1, 3), "6.0");  // 【漏选】 for question 1, 【ABC】 for question 5
    EXPECT_EQ(dlg.List().cell(1, 4), "【漏选】");
    EXPECT_EQ(dlg.List().cell(1, 8), "【ABC】");

    window_input::Click(*dlg.findChild<QPushButton*>(QStringLiteral("1124")));
    EXPECT_EQ(messages.texts().back(), QStringLiteral("修改结果保存成功"));
    const std::string corrected = qmk::FromGbk(qmk::ReadFileBytes("data/初一/result.csv").value());
    EXPECT_NE(corrected.find("1001,张三,1,6.0,【漏选】,B,C,D,【ABC】,\r\n"), std::string::npos) << corrected;
    EXPECT_NE(corrected.find("1002,李四,2,2.0,A,【BC】,"), std::string::npos) << corrected;

    const cv::Mat picture = cv::imread(qmk::SheetPicturePath(kGrade, "1001")->string());
    EXPECT_EQ(picture.at<cv::Vec3b>(filledA.y1, (filledA.x1 + filledA.x2) / 2), cv::Vec3b(204, 204, 204));
    EXPECT_EQ(picture.at<cv::Vec3b>(emptyC.y1, (emptyC.x1 + emptyC.x2) / 2), cv::Vec3b(0, 0, 255));
    EXPECT_TRUE(MarkCell(kGrade, "1001", 11).bFilled);  // the mark file stays as graded
    dlg.close();
}

// Two sessions of the correction window, each with several sheets, as on two days: the second shows and
// starts from what the first saved, and changes only what it touches.
TEST_F(CorrectionEndToEnd, ASecondSessionStartsFromWhatTheFirstSaved)
{
    WritePicture("01.png", "1001", {{1, "B"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}});
    WritePicture("02.png", "1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}});
    GradeAndSave();
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", kGrade);
    auto edge = [](const qmk::ImageWindow& window, const qmk::CorrectionMark& cell) {
        return window.Picture().at<cv::Vec3b>(cell.y1, (cell.x1 + cell.x2) / 2);
    };
    const cv::Vec3b red(0, 0, 255), grey(204, 204, 204);
    // One session: both sheets from 1002 on (rows 1002, 1001), each handed to `atSheet`, then saved.
    auto session = [&](const std::function<void(const std::string& examNumber, qmk::ImageWindow&)>& atSheet) {
        CResultCorrectDlg dlg;
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        ASSERT_EQ(dlg.List().cell(0, 0), "1002");
        auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1122"));
        window_input::Click(*list->viewport(), list->visualItemRect(list->item(0, 1)).center());
        std::vector<std::string> shown;
        RunViewer(dlg, [&](qmk::ImageWindow& window) {
            shown.push_back(dlg.m_strExamNo);
            atSheet(dlg.m_strExamNo, window);
            window_input::Key(window, Qt::Key_Return);
        });
        EXPECT_EQ(shown, (std::vector<std::string>{"1002", "1001"}));
        window_input::Click(*dlg.findChild<QPushButton*>(QStringLiteral("1124")));
        EXPECT_EQ(messages.texts().back(), QStringLiteral("修改结果保存成功"));
        window_input::Click(*dlg.findChild<QPushButton*>(QStringLiteral("1")));  // 关闭
        EXPECT_FALSE(dlg.isVisible());
    };
    session([&](const std::string& examNumber, qmk::ImageWindow& window) {
        if (examNumber == "1002") {  // question 2 from C to B
            ClickCell(window, MarkCell(kGrade, "1002", 23));
            ClickCell(window, MarkCell(kGrade, "1002", 22));
        } else {  // question 1 from B to A
            ClickCell(window, MarkCell(kGrade, "1001", 12));
            ClickCell(window, MarkCell(kGrade, "1001", 11));
        }
    });
    const std::string first = qmk::FromGbk(qmk::ReadFileBytes("data/初一/result.csv").value());
    ASSERT_NE(first.find("1002,李四,2,7.0,A,B,【漏选】,D,(A),\r\n"), std::string::npos) << first;
    ASSERT_NE(first.find("1001,张三,1,10.0,A,B,C,D,AB,\r\n"), std::string::npos) << first;

    session([&](const std::string& examNumber, qmk::ImageWindow& window) {
        if (examNumber == "1002") {
            EXPECT_EQ(edge(window, MarkCell(kGrade, "1002", 23)), grey);
            EXPECT_EQ(edge(window, MarkCell(kGrade, "1002", 22)), red);
            ClickCell(window, MarkCell(kGrade, "1002", 33));  // question 3 answered C
        } else {
            EXPECT_EQ(edge(window, MarkCell(kGrade, "1001", 12)), grey);
            EXPECT_EQ(edge(window, MarkCell(kGrade, "1001", 11)), red);
            ClickCell(window, MarkCell(kGrade, "1001", 13));  // C beside the corrected A
        }
    });
    const std::string second = qmk::FromGbk(qmk::ReadFileBytes("data/初一/result.csv").value());
    EXPECT_NE(second.find("1002,李四,2,9.0,A,B,C,D,(A),\r\n"), std::string::npos) << second;
    EXPECT_NE(second.find("1001,张三,1,8.0,【AC】,B,C,D,AB,\r\n"), std::string::npos) << second;
    EXPECT_TRUE(MarkCell(kGrade, "1001", 12).bFilled);  // the mark file stays as read
}
