// The image-folder window end to end, offscreen: a folder of rendered sheet pictures graded into rows,
// statuses, counters, pictures, mark files and result files.
#include "FolderWindowFixture.h"

#include "CalendarDate.h"
#include "FileDialogs.h"
#include "GifPictures.h"
#include "HostilePictures.h"
#include "MarkFile.h"
#include "OrientedPictures.h"
#include "PicturePoint.h"
#include "PromptStop.h"
#include "SheetPicture.h"
#include "SpreadsheetProbe.h"
#include "WindowPlacement.h"
#include "XlsxContents.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QSlider>
#include <QTableWidget>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

namespace {

class FolderWindowTest : public FolderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    FolderWindowTest() : FolderFixture(GetParam()) {}
};

} // namespace

TEST_P(FolderWindowTest, GradesAFolderIntoRowsFilesAndResults)
{
    WriteFolder();
    std::map<std::string, std::string> firstRun;
    {
        CImageFolderGradingDlg dlg;
        dlg.show();
        const std::vector<std::string> dialogs = GradeFolder(dlg);
        EXPECT_EQ(dialogs, (std::vector<std::string>{"IDD149", "IDD160"}));

        const ImageListTable& list = dlg.ImageList();
        EXPECT_EQ(Column(list, ImageListTable::kFileName),
                  (std::vector<std::string>{"01.jpg", "02.jpg", "blank.jpg", "broken.jpg", "03.png", "04.png"}));
        EXPECT_EQ(Column(list, ImageListTable::kStatus),
                  (std::vector<std::string>{"成功", "成功", "失败", "失败", "失败", "成功"}));
        EXPECT_EQ(Column(list, ImageListTable::kSize)[0], "1200*1600");
        EXPECT_EQ(Column(list, ImageListTable::kSize)[3], ""); // does not decode
        EXPECT_EQ(Label(dlg, "1264"), "6");
        EXPECT_EQ(Label(dlg, "1265"), "3");
        EXPECT_EQ(Label(dlg, "1266"), "3");
        EXPECT_EQ(Label(dlg, "1269"), "0");
        EXPECT_EQ(Label(dlg, "1278"), "3");
        EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("1267"))->text(), QStringLiteral("开始阅卷"));

        // Newest first; 1009 was corrected to 1003. 1002: A, 【C】, 【漏选】, D, (A) = 2 + 2 + 1.
        using Row = std::vector<std::string>;
        EXPECT_EQ(Rows(dlg.Results()),
                  (std::vector<Row>{{"3", "1003", "王五", "1", "4.0", "A", "B", "【A】", "【A】", "【ABC】"},
                                    {"2", "1002", "李四", "2", "5.0", "A", "【C】", "【漏选】", "D", "(A)"},
                                    {"1", "1001", "张三", "1", "10.0", "A", "B", "C", "D", "AB"}}));
        const std::string& log = dlg.LogText();
        EXPECT_NE(log.find("◆考号：1001；得分：10.0\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("本卡忽略\r\n"), std::string::npos);
        EXPECT_NE(log.find("◆失败\r\n"), std::string::npos);
        for (const char* code : {"1001", "1002", "1003"}) {
            const cv::Mat picture = cv::imread(qmk::SheetPicturePath(kGrade, code)->string(), cv::IMREAD_UNCHANGED);
            EXPECT_EQ(picture.channels(), 3) << code;
            EXPECT_TRUE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, code))) << code;
        }
        EXPECT_FALSE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, "1009")));
        EXPECT_TRUE(std::filesystem::exists("interrupt.bak"));
        EXPECT_TRUE(qmk::ImageWindow::Exists(CImageFolderGradingDlg::kSheetWindow));
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_TRUE(messages.texts().back().startsWith(QStringLiteral("成绩已保存至：data/初一/")));
        firstRun = ResultFiles();
        EXPECT_EQ(firstRun.count("result.csv"), 1u);
        EXPECT_EQ(firstRun.count("LastExamKeys.csv"), 1u);
        EXPECT_EQ(firstRun.size(), 3u); // and the dated score file
        dlg.close();
        EXPECT_FALSE(qmk::ImageWindow::Exists(CImageFolderGradingDlg::kSheetWindow));
    }
    {
        CImageFolderGradingDlg again;
        again.show();
        GradeFolder(again);
        EXPECT_EQ(ResultFiles(), firstRun);
    }
}

INSTANTIATE_TEST_SUITE_P(SheetTypes, FolderWindowTest, ::testing::Values("card20h", "card40v", "card30h_mini"));

namespace {

// The mark cell of `code` in a sheet's mark file.
qmk::CorrectionMark MarkCell(const std::string& examNumber, int code)
{
    const std::optional<qmk::CorrectionMarks> marks = qmk::ReadMarkFile(*qmk::MarkFilePath(kGrade, examNumber));
    EXPECT_TRUE(marks);
    for (const qmk::CorrectionMark& cell : marks.value_or(qmk::CorrectionMarks{})) {
        if (cell.nCode == code)
            return cell;
    }
    ADD_FAILURE() << "no cell " << code << " in the mark file of " << examNumber;
    return {};
}

// The centre of the mark cell of `code` in a sheet's mark file.
cv::Point CellCentre(const std::string& examNumber, int code)
{
    const qmk::CorrectionMark cell = MarkCell(examNumber, code);
    return {(cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2};
}


} // namespace

// The folder window runs modally, as the main window runs it; the double click, the clicks in the picture
// window and the drag arrive through the window system, which blocks windows outside the modal one.
TEST_F(FolderFixture, AClickInTheAnalysisWindowRescoresTheRowShown)
{
    Picture("01.jpg", {"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}}, 1);
    Picture("02.jpg", {"1002", {{1, "A"}, {2, "B"}}}, 2);
    CImageFolderGradingDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    GradeFolder(dlg);
    ASSERT_EQ(dlg.Results().cell(1, ResultTable::kExamNumber), "1001");

    auto* results = dlg.findChild<QTableWidget*>(QStringLiteral("1262"));
    // The older sheet, not the newest row.
    window_input::DoubleClick(*results->viewport(), results->visualItemRect(results->item(1, 2)).center());
    WaitForPreviews(dlg);
    qmk::ImageWindow* window = qmk::ImageWindow::Find(CImageFolderGradingDlg::kAnalysisWindow);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), &dlg);
    auto click = [&](cv::Point at) { window_input::Click(*window, AtPicturePixel(*window, at.x, at.y)); };
    const cv::Point filledA = CellCentre("1001", 11);
    click(filledA);
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kFirstQuestion), "【漏选】");
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kScore), "8.0");
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kScore), "4.0"); // the newest row is left alone

    const cv::Point emptyC = CellCentre("1001", 53);
    click(emptyC);
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kFirstQuestion + 4), "【ABC】");
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kScore), "6.0");
    EXPECT_EQ(results->item(1, ResultTable::kScore)->text(), QStringLiteral("6.0"));
    // Red outline of the cell that was empty, on the canvas the window shows.
    const qmk::CorrectionMark cellC = MarkCell("1001", 53);
    EXPECT_EQ(window->Picture().at<cv::Vec3b>(cellC.y1, emptyC.x), cv::Vec3b(0, 0, 255));

    dlg.OnAnalyseClick(cellC.x1, emptyC.y); // on the border: no cell
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kScore), "6.0");
    dlg.OnSaveResults();
    dlg.close();
    EXPECT_FALSE(qmk::ImageWindow::Exists(CImageFolderGradingDlg::kAnalysisWindow)); // it closes with its window
}

// A graded sheet whose stored picture cannot be read opens no analysis window, also after another sheet's
// window was shown and closed; a window still open goes on showing its own sheet. The log names the
// picture's file and why, each time.
TEST_F(FolderFixture, AnUnreadableStoredPictureShowsNoOtherSheet)
{
    Picture("01.jpg", {"1001", {{1, "A"}}}, 1);
    Picture("02.jpg", {"1002", {{1, "A"}}}, 2);
    CImageFolderGradingDlg dlg;
    dlg.show();
    GradeFolder(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 2);
    const int readable = dlg.Results().cell(0, ResultTable::kExamNumber) == "1001" ? 0 : 1;
    const int unreadable = 1 - readable;
    const auto open = [&](int row) {
        dlg.OnResultDblClk(row);
        WaitForPreviews(dlg);
        return qmk::ImageWindow::Find(CImageFolderGradingDlg::kAnalysisWindow);
    };

    qmk::ImageWindow* window = open(readable);
    ASSERT_TRUE(window);
    const cv::Mat shown = window->Picture().clone();
    ASSERT_FALSE(shown.empty());
    dir.write(qmk::SheetPicturePath(kGrade, "1002")->string(), "BM not a bitmap");
    window->close();
    ASSERT_TRUE(RunEventsUntil([] { return !qmk::ImageWindow::Exists(CImageFolderGradingDlg::kAnalysisWindow); }));
    const std::string logged = dlg.LogText();
    EXPECT_EQ(open(unreadable), nullptr);
    const std::string told = "◆1002.bmp：无法识别的图片文件：不是图片，或文件已损坏\r\n";
    EXPECT_EQ(dlg.LogText(), logged + told);

    window = open(readable);
    ASSERT_TRUE(window);
    window = open(unreadable);
    ASSERT_TRUE(window);
    EXPECT_EQ(cv::norm(window->Picture(), shown, cv::NORM_INF), 0.0);
    EXPECT_EQ(dlg.LogText(), logged + told + told);
    dlg.OnSaveResults();
    dlg.close();
}

TEST_F(FolderFixture, TheRegionIsDraggedWithTheMouseWhileTheWindowRunsModally)
{
    Picture("a.jpg", {"1001", {}}, 1);
    const qmk::ScopedAvailableScreenArea screen({0, 0, 3000, 3000}); // the picture at full size
    CImageFolderGradingDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    auto* images = dlg.findChild<QTableWidget*>(QStringLiteral("1257"));
    window_input::DoubleClick(*images->viewport(), images->visualItemRect(images->item(0, 1)).center());
    // The window opens at once, and takes the mouse once its picture is read.
    WaitForPreviews(dlg);
    qmk::ImageWindow* window = qmk::ImageWindow::Find(RegionSelectionWindow::kName);
    ASSERT_TRUE(window);
    window_input::Press(*window, AtPicturePixel(*window, 900, 1000));
    window_input::Move(*window, AtPicturePixel(*window, 500, 1500));
    window_input::Release(*window, AtPicturePixel(*window, 100, 1590));
    window_input::Move(*window, AtPicturePixel(*window, 50, 50));
    EXPECT_EQ(dlg.ImageList().cell(0, ImageListTable::kRegion), "100,1000,800,590");
    dlg.close();
    EXPECT_FALSE(qmk::ImageWindow::Exists(RegionSelectionWindow::kName));
}

TEST_F(FolderFixture, OneWorkerAtATimeAndEveryCloseWaitsForIt)
{
    for (int i = 0; i < 4; ++i)
        Picture(std::to_string(i) + ".jpg", {"100" + std::to_string(i), {{1, "A"}}}, i + 1);
    // 1000 is not on the roster: a number question about it, should one open, is answered.
    ConflictAnswerer answerer("1003");
    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();

    // The menu's single sheet grades only its row.
    dlg.m_nImageRow = 2;
    dlg.OnGradeOneSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));
    EXPECT_EQ(Statuses(dlg), (std::vector<std::string>{"", "", "成功", ""}));

    // A second press stops the run; until it has ended the button cannot start another worker.
    auto* start = dlg.findChild<QPushButton*>(QStringLiteral("1267"));
    dlg.OnStartGrading();
    EXPECT_EQ(start->text(), QStringLiteral("阅卷中..."));
    dlg.OnStartGrading();
    EXPECT_EQ(start->text(), QStringLiteral("开始阅卷"));
    EXPECT_FALSE(start->isEnabled());
    dlg.OnStartGrading();
    EXPECT_TRUE(dlg.IsGrading());
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(Statuses(dlg)[3], ""); // no further sheet reached the grading step

    // A region dragged during a run is refused: the run reads the regions picture by picture.
    dlg.OnImageDblClk(3);
    WaitForPreviews(dlg);
    dlg.OnStartGrading();
    ASSERT_TRUE(dlg.IsGrading());
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::LeftDown, 10, 10);
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::LeftUp, 900, 900);
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::Move, 5, 5);
    EXPECT_EQ(dlg.ImageList().cell(3, ImageListTable::kRegion), "");
    EXPECT_NE(dlg.LogText().find("请先停止阅卷\r\n"), std::string::npos);

    // Closing during a run stops the worker and serves it until it has ended.
    dlg.close();
    EXPECT_FALSE(dlg.IsGrading());
}

namespace {

// Every file a run leaves: the grade's folder with its pictures and mark files, and the backup.
std::map<std::string, std::string> FilesOfTheRun()
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string("data/") + kGrade)) {
        if (entry.is_regular_file())
            files[entry.path().generic_string()] = qmk::ReadFileBytes(entry.path()).value_or("");
    }
    files["interrupt.bak"] = qmk::ReadFileBytes("interrupt.bak").value_or("");
    return files;
}

} // namespace

TEST_F(FolderFixture, OneAndEightWorkersGradeAFolderAlike)
{
    WriteFolder();
    // More sheets, so that eight workers overtake each other: repeats, an unknown number, blank answers.
    const Student more[] = {{"1002", {{1, "B"}}}, {"1003", {{2, "B"}, {3, "C"}}}, {"1007", {{1, "A"}}},
                            {"1003", {}}, {"1001", {{4, "D"}}}, {"1002", {{5, "B"}}}};
    for (int i = 0; i < 6; ++i)
        Picture("1" + std::to_string(i) + ".png", more[i], 10 + i);

    struct Run {
        std::vector<std::string> dialogs;
        std::string log;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> statuses;
        std::map<std::string, std::string> files;
    };
    auto grade = [&](int workers) {
        std::filesystem::remove_all(std::string("data/") + kGrade);
        std::filesystem::create_directories(std::string("data/") + kGrade + "/bmps");
        std::filesystem::remove("interrupt.bak");
        CImageFolderGradingDlg dlg;
        dlg.SetWorkerCount(workers);
        Run run;
        run.dialogs = GradeFolder(dlg);
        run.log = dlg.LogText();
        run.rows = Rows(dlg.Results());
        run.statuses = Statuses(dlg);
        run.files = FilesOfTheRun();
        return run;
    };
    const Run one = grade(1);
    const Run eight = grade(8);
    EXPECT_EQ(eight.dialogs, one.dialogs);
    EXPECT_EQ(eight.log, one.log);
    EXPECT_EQ(eight.rows, one.rows);
    EXPECT_EQ(eight.statuses, one.statuses);
    EXPECT_EQ(std::ranges::count(one.statuses, std::string()), 0);
    EXPECT_GE(one.dialogs.size(), 3u); // number questions were asked and answered alike
    ASSERT_EQ(eight.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files)
        EXPECT_TRUE(eight.files.count(name) && eight.files.at(name) == bytes) << name;
    EXPECT_GE(one.files.size(), 10u); // pictures, mark files, results and the backup were written
}

// While the number question about the second picture is open, the teacher stops or closes. A stop
// ends the run once that picture is graded, a close at once; either way, whatever the eight workers
// hold, no further sheet is graded.
TEST_F(FolderFixture, AStopOrACloseDuringANumberQuestionEndsEveryWorkerPromptly)
{
    for (int i = 0; i < 40; ++i)
        Picture(std::to_string(10 + i) + ".jpg", {i == 1 ? "1009" : "100" + std::to_string(1 + i % 3), {{1, "A"}}}, i + 1);
    CImageFolderGradingDlg dlg;
    dlg.SetWorkerCount(8);
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();

    for (const bool closing : {false, true}) {
        const char* const how = closing ? "close" : "stop";
        std::optional<bool> endedInTheQuestion;
        std::chrono::steady_clock::time_point asked;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!question || question->objectName() != "IDD160")
                return;
            poll.stop();
            asked = std::chrono::steady_clock::now();
            if (closing)
                dlg.close();
            else
                dlg.OnStartGrading();
            endedInTheQuestion = !dlg.IsGrading();
            question->reject(); // 忽略
        });
        poll.start(10);
        dlg.OnStartGrading();
        ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading() && endedInTheQuestion.has_value(); },
                                   std::chrono::seconds(60)));
        EXPECT_LT(std::chrono::steady_clock::now() - asked, kPromptStop) << how;
        EXPECT_EQ(*endedInTheQuestion, closing) << how;
        std::vector<std::string> expected(40, "");
        expected[0] = "成功";
        expected[1] = "失败"; // the sheet in the question was ignored
        EXPECT_EQ(Statuses(dlg), expected) << how;
        EXPECT_EQ(dlg.Results().rowCount(), 1) << how;
        dlg.OnClearResults();
    }
}

TEST_F(FolderFixture, ListingPreviewsAndTheRegionDrag)
{
    Picture("a.jpg", {"1001", {}}, 1);
    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    messages.answerNext(qmk::MsgResult::Cancel); // keep the rows: the new ones are appended
    dlg.OnFindImages();
    ASSERT_EQ(dlg.ImageList().rowCount(), 2);
    EXPECT_EQ(dlg.ImageList().cell(1, ImageListTable::kSequence), "2");
    EXPECT_EQ(messages.texts().back(), QStringLiteral("是否清列表中已经有的数据"));

    dlg.OnImageClick(0);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(600, 800));
    dlg.findChild<QComboBox*>(QStringLiteral("1281"))->setCurrentText(QStringLiteral("逆时针90度"));
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(600, 800)); // the turn shows at the next click
    dlg.OnImageClick(0);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(799, 599));

    // A drag in the region window is stored at the first move after the release.
    using Event = qmk::ImageWindow::MouseEvent;
    dlg.OnImageDblClk(0);
    WaitForPreviews(dlg);
    ASSERT_TRUE(qmk::ImageWindow::Exists(RegionSelectionWindow::kName));
    dlg.OnImageClick(1); // previewing another row does not move the drag to it
    WaitForPreviews(dlg);
    dlg.RegionMouseCallback(Event::LeftDown, 900, 1000);
    dlg.RegionMouseCallback(Event::LeftUp, 100, 1900); // reversed, beyond the picture's bottom
    EXPECT_EQ(dlg.ImageList().cell(0, ImageListTable::kRegion), "");
    dlg.RegionMouseCallback(Event::Move, 5, 5);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.ImageList().cell(0, ImageListTable::kRegion), "100,1000,800,600");
    EXPECT_EQ(dlg.ImageList().cell(1, ImageListTable::kRegion), "");
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(449, 599)); // the region as the worker will see it
    // A small drag keeps the region and is told once.
    dlg.RegionMouseCallback(Event::LeftDown, 10, 10);
    dlg.RegionMouseCallback(Event::LeftUp, 210, 400);
    dlg.RegionMouseCallback(Event::Move, 5, 5);
    dlg.RegionMouseCallback(Event::Move, 6, 6);
    EXPECT_EQ(dlg.ImageList().cell(0, ImageListTable::kRegion), "100,1000,800,600");
    EXPECT_EQ(dlg.LogText(), "选中区域面积太小...\r\n");

    dlg.OnImageClick(0); // the region's preview: 800 x 600 gives 600 x 450, turned
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(449, 599));

    // The slider with no picture chosen only changes the sensitivity.
    dlg.m_nImageRow = -1;
    const cv::Mat before = dlg.WorkingImage();
    dlg.findChild<QSlider*>(QStringLiteral("1273"))->setValue(70);
    EXPECT_EQ(dlg.m_nSensitivity, 70);
    EXPECT_EQ(Label(dlg, "1143"), "70");
    EXPECT_EQ(dlg.WorkingImage().data, before.data);
    dlg.close();
    EXPECT_FALSE(qmk::ImageWindow::Exists(RegionSelectionWindow::kName));
}

TEST_F(FolderFixture, EveryCloseAsksToSaveRowsGradedSinceTheLastSave)
{
    const QString question = QStringLiteral("是否保存阅卷结果以便高级成绩分析？保存请点击“确定”。不保存请点击“取消”。");
    Picture("01.jpg", {"1001", {{1, "A"}}}, 1);
    Picture("02.jpg", {"1002", {{1, "B"}}}, 2);
    const std::string resultFile = std::string("data/") + kGrade + "/result.csv";
    const struct {
        const char* how;
        std::function<void(CImageFolderGradingDlg&)> close;
        qmk::MsgResult answer;
    } cases[] = {
        {"close box", [](CImageFolderGradingDlg& dlg) { dlg.close(); }, qmk::MsgResult::Ok},
        {"1296", [](CImageFolderGradingDlg& dlg) { dlg.findChild<QPushButton*>(QStringLiteral("1296"))->click(); },
         qmk::MsgResult::Cancel},
        {"Esc", [](CImageFolderGradingDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }, qmk::MsgResult::Ok},
        // Esc or the close box on the question itself: back to the window with every row.
        {"close box, then Esc on the question", [](CImageFolderGradingDlg& dlg) { dlg.close(); },
         qmk::MsgResult::Dismissed},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(resultFile);
        const int asked = countMessages(question);
        CImageFolderGradingDlg dlg;
        dlg.show();
        GradeFolderUnsaved(dlg);
        messages.answerNext(c.answer);
        c.close(dlg);
        EXPECT_EQ(countMessages(question), asked + 1) << c.how;
        EXPECT_EQ(std::filesystem::exists(resultFile), c.answer == qmk::MsgResult::Ok) << c.how;
        if (c.answer == qmk::MsgResult::Dismissed) {
            EXPECT_TRUE(dlg.isVisible()) << c.how;
            EXPECT_EQ(dlg.Results().rowCount(), 2) << c.how;
            messages.answerNext(qmk::MsgResult::Ok); // asked again, and saved
            dlg.close();
            EXPECT_TRUE(std::filesystem::exists(resultFile)) << c.how;
        }
        EXPECT_FALSE(dlg.isVisible()) << c.how;
    }

    // Saved rows are not asked about again; a sheet graded after the save is. The grade starts without
    // saved results, which a new window would list.
    std::filesystem::remove(resultFile);
    CImageFolderGradingDlg dlg;
    dlg.show();
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    dlg.OnGradeOneSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));
    dlg.OnSaveResults();
    const int asked = countMessages(question);
    dlg.m_nImageRow = 1;
    dlg.OnGradeOneSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));
    ASSERT_EQ(dlg.Results().rowCount(), 2);
    // Closing during a run ends the run first; the question then covers every graded row.
    dlg.OnStartGrading();
    ASSERT_TRUE(dlg.IsGrading());
    dlg.close();
    EXPECT_FALSE(dlg.IsGrading());
    EXPECT_EQ(countMessages(question), asked + 1);

    CImageFolderGradingDlg saved;
    GradeFolder(saved);
    saved.close();
    EXPECT_EQ(countMessages(question), asked + 1);
}

TEST_F(FolderFixture, EnterPressesNoButton)
{
    qmk::ScopedFileDialogRecorder folders;
    CImageFolderGradingDlg dlg;
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(folders.requests().empty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsGrading());
}

// Every refusal names the picture's file: the previews', the region window's and the run's.
TEST_F(FolderFixture, APictureNoSheetFitsIsRefusedByEveryPreviewAndTheRun)
{
    const hostile::Picture& thin = hostile::Pictures().front();
    hostile::Write("pics/" + thin.name, thin.bytes);
    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    const std::string told = "◆" + thin.name + "：图片的长宽比超过8:1（1*3000），不是答题卡，不予处理\r\n";
    dlg.OnImageClick(0);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.LogText(), told);
    dlg.findChild<QSlider*>(QStringLiteral("1273"))->setValue(70);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.LogText(), told + told);
    dlg.OnImageDblClk(0);
    WaitForPreviews(dlg);
    EXPECT_FALSE(qmk::ImageWindow::Exists(RegionSelectionWindow::kName));
    EXPECT_EQ(dlg.LogText(), told + told + told);
    dlg.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(60)));
    EXPECT_EQ(dlg.LogText(), told + told + told + told + "◆失败\r\n");
}

TEST_F(FolderFixture, APhonePhotoIsListedAndShownUpright)
{
    // Stored lying on its side, with the tag that turns it a quarter clockwise.
    dir.write("pics/phone.jpg", oriented::OrientedJpeg(cv::Mat(1200, 1600, CV_8UC1, cv::Scalar(200)), 6));
    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    EXPECT_EQ(dlg.ImageList().cell(0, ImageListTable::kSize), "1200*1600");
    dlg.OnImageClick(0);
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(600, 800));
}

TEST_F(FolderFixture, WithoutAGradeNothingCanBeGraded)
{
    app.m_strGrade.clear();
    CImageFolderGradingDlg dlg;
    auto* start = dlg.findChild<QPushButton*>(QStringLiteral("1267"));
    EXPECT_EQ(start->text(), QStringLiteral("请先录入标准答案"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请先录入本次阅卷的年级、科目和标准答案")});
}

TEST_F(FolderFixture, TheSubjectiveAreaIsCutAtTheSheetsEdgeInThePicture)
{
    const CornerList corners = Picture("a.jpg", {"1001", {}}, 1);
    Picture("b.jpg", {"1002", {}}, 2);
    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    // Only the first picture's area is wanted: below its sheet, from a region that moves the working
    // image away from the picture's own geometry.
    dlg.OnImageDblClk(0);
    WaitForPreviews(dlg);
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::LeftDown, 20, 40);
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::LeftUp, 1190, 1590);
    dlg.RegionMouseCallback(qmk::ImageWindow::MouseEvent::Move, 0, 0);
    dlg.findChild<QComboBox*>(QStringLiteral("1339"))->setCurrentIndex(3);
    dlg.m_nImageRow = 0;
    dlg.OnGradeOneSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));
    dlg.findChild<QComboBox*>(QStringLiteral("1339"))->setCurrentIndex(1);
    dlg.m_nImageRow = 1;
    dlg.OnGradeOneSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(30)));

    const cv::Mat area = cv::imread(std::string("data/") + kGrade + "/bmps/1001_zgt.bmp", cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(area.empty());
    EXPECT_EQ(area.type(), CV_8UC1);
    EXPECT_EQ(area.cols, 1200);
    const int lowestCorner = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    EXPECT_NEAR(area.rows, 1600 - lowestCorner, 8);
    EXPECT_FALSE(std::filesystem::exists(std::string("data/") + kGrade + "/bmps/1002_zgt.bmp"));
}

TEST_F(FolderFixture, TheScoreReportIsWrittenFromTheGradedRows)
{
    Picture("01.jpg", {"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}}, 1);
    Picture("02.jpg", {"1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}}}, 2);
    CImageFolderGradingDlg dlg;
    GradeFolder(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 2);

    // Only the second program is found; a file that cannot be written is reported and nothing else.
    qmk::ScopedSpreadsheetProbe secondOnly([](qmk::SpreadsheetProgram p) { return p == qmk::SpreadsheetProgram::Second; });
    qmk::ScopedFileDialogRecorder files({QStringLiteral("missing/r"), QStringLiteral("r")});
    auto* exportReport = dlg.findChild<QPushButton*>(QStringLiteral("1277"));
    ASSERT_TRUE(exportReport->isEnabled());
    const qsizetype before = messages.texts().size();
    exportReport->click();
    EXPECT_EQ(messages.texts().mid(before), QStringList{QStringLiteral("missing/r.xlsx 中包含无效的路径。")});
    EXPECT_FALSE(std::filesystem::exists("missing"));
    exportReport->click();
    EXPECT_EQ(messages.texts().back(), QStringLiteral("报表已另存至：r.xlsx"));
    ASSERT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(files.requests()[1].initialPath, QString());
    EXPECT_EQ(files.requests()[1].filter, QStringLiteral("Excel文件(*.xlsx)"));

    const std::optional<xlsx::Sheet> sheet = xlsx::Read("r.xlsx");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->name, "成绩报表");
    EXPECT_EQ(sheet->cells.at("A1").horizontal, "center");
    EXPECT_TRUE(sheet->cells.at("A1").bold);
    EXPECT_EQ(sheet->text("A1"), CalendarDate::Today().Text() + "_初一_数学");
    EXPECT_EQ((std::vector<std::string>{sheet->text("A3"), sheet->text("B3"), sheet->text("C3"), sheet->text("D3")}),
              (std::vector<std::string>{"1002", "李四", "2", "5.0"}));
    EXPECT_EQ(sheet->text("D4"), "10.0");
    EXPECT_EQ(sheet->text("A5"), "★★★★★★★★★★★★★★★\n这次考试年级平均分为：7.50\n★★★★★★★★★★★★★★★");
    EXPECT_EQ(sheet->text("A7"), "第1题的正答率为：100.0%。");
    EXPECT_EQ(sheet->text("A11"), "第5题的正答率为：50.0%。");
    EXPECT_EQ(sheet->merges.size(), 8u);
    EXPECT_EQ(sheet->rowHeights, (std::map<int, double>{{1, 25.0}, {5, 60.0}}));
}

// The image library here reads no GIF, Qt's reader does: a GIF sheet, chosen by its format, is listed
// with its size, graded, and shown in the region window as its PNG would be.
TEST_F(FolderFixture, AGifSheetIsListedGradedAndShownLikeAPng)
{
    Picture("01.png", {"1001", {{1, "A"}, {2, "B"}}}, 1);
    const cv::Mat sheet = cv::imread("pics/01.png", cv::IMREAD_GRAYSCALE);
    dir.write("pics/01.gif", gif::GreyGif(sheet));
    std::filesystem::remove("pics/01.png");
    CImageFolderGradingDlg dlg;
    dlg.show();
    dlg.findChild<QComboBox*>(QStringLiteral("1256"))->setCurrentText(QStringLiteral("gif"));
    GradeFolder(dlg);
    EXPECT_EQ(Column(dlg.ImageList(), ImageListTable::kFileName), std::vector<std::string>{"01.gif"});
    EXPECT_EQ(Column(dlg.ImageList(), ImageListTable::kSize), std::vector<std::string>{"1200*1600"});
    EXPECT_EQ(Statuses(dlg), std::vector<std::string>{"成功"});
    ASSERT_EQ(dlg.Results().rowCount(), 1) << dlg.LogText();
    EXPECT_EQ(dlg.Results().cell(0, 1), "1001");
    EXPECT_EQ(dlg.Results().cell(0, 4), "4.0");

    dlg.OnImageDblClk(0);
    WaitForPreviews(dlg);
    ASSERT_TRUE(Shows(RegionSelectionWindow::kName, {1200, 1600}, dlg));
    cv::Mat colour;
    cv::cvtColor(sheet, colour, cv::COLOR_GRAY2BGR);
    EXPECT_EQ(cv::norm(qmk::ImageWindow::Find(RegionSelectionWindow::kName)->Picture(), colour, cv::NORM_INF), 0);
    dlg.close();
}
