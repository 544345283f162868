// From a graded folder to result_zgt.csv: the folder window saves the essay areas and result.csv, the
// menu opens the essay window, two students are scored by keypad clicks and by keys, and the file is saved.
#include "CardCatalog.h"
#include "Commands.h"
#include "EssayWindowDriver.h"
#include "EventLoopTurns.h"
#include "Gbk.h"
#include "GradingExam.h"
#include "ImageFolderGradingDlg.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"
#include "TextFile.h"

#include <QAction>
#include <QLabel>

#include <opencv2/imgcodecs.hpp>

namespace {

void WriteSheetPicture(const std::string& name, const std::string& examNumber, const std::map<int, std::string>& answers)
{
    const auto card = CreateCard("card20h");
    SheetMarks marks;
    marks.examNumber = std::string(card->getcodenum() - examNumber.size(), 'X') + examNumber;
    marks.answers = answers;
    SceneOptions scene;
    scene.pictureSize = cv::Size(1200, 1600);
    scene.sheetShare = 0.8;
    scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
    scene.seed = 7;
    cv::imwrite("pics/" + name, PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture);
}

// Grades the folder with the part below each sheet as its essay area and saves result.csv.
void GradeFolderWithEssayAreas()
{
    CImageFolderGradingDlg grading;
    grading.findChild<QComboBox*>(QStringLiteral("1339"))->setCurrentIndex(3);
    grading.m_strFolder = "pics";
    grading.OnFindImages();
    grading.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !grading.IsGrading(); }, std::chrono::seconds(60)));
    grading.OnSaveResults();
}

} // namespace

TEST(EssayEndToEnd, ScoresTwoGradedStudentsByKeypadAndKeysIntoTheResultFile)
{
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    SetUpGradingExam(app, "card20h");
    std::filesystem::create_directories("pics");
    WriteSheetPicture("1.jpg", "1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}});
    WriteSheetPicture("2.jpg", "1002", {{1, "A"}});
    GradeFolderWithEssayAreas();
    for (const char* number : {"1001", "1002"})
        ASSERT_TRUE(std::filesystem::exists(std::string("data/初一/bmps/") + number + "_zgt.bmp")) << number;
    // The answer-key entry leaves the grade here; the essay window works on it.
    qmk::WriteIniString("qmk.ini", "LastTime", "grade", "初一");

    CMainFrame frame(qmk::ProgramCommands());
    ASSERT_TRUE(frame.action(qmk::menu::SubjectiveGrading)->isEnabled());
    bool scored = false;
    QTimer::singleShot(0, [&] {
        QWidget* essay = QApplication::activeModalWidget();
        ASSERT_NE(essay, nullptr);
        ASSERT_EQ(essay->objectName(), "IDD212");
        ASSERT_EQ(Cell(*essay, 1306, 0, 1), "1002"); // newest graded first, as result.csv holds them
        SetUpQuestions(*essay, "2", {{"", "10"}, {"作文", "5"}});

        ClickRow(*essay, 1306, 0);
        ClickKeypad(*essay, "7+4h+");
        EXPECT_EQ(Cell(*essay, 1306, 0, 5), "11.5");
        EXPECT_EQ(Child<QLabel>(*essay, 1324)->text(), "2");

        PressKey(*essay, Qt::Key_6);
        PressKey(*essay, Qt::Key_Plus, Qt::KeypadModifier);
        PressKey(*essay, Qt::Key_5, Qt::KeypadModifier);
        PressKey(*essay, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Cell(*essay, 1306, 1, 5), "11.0");
        EXPECT_EQ(messages.texts().back(), "主观题阅卷完毕");

        ClickButton(*essay, 1276);
        EXPECT_EQ(messages.texts().back(), "此次结果已原封保存至：data/初一/result_zgt.csv");
        ClickButton(*essay, 1296);
        scored = true;
    });
    frame.action(qmk::menu::SubjectiveGrading)->trigger();
    ASSERT_TRUE(scored);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(qmk::ReadFileBytes("data/初一/result_zgt.csv"),
              qmk::ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n"
                         "1002,李四,2,2.0,11.5,7,4.5,\r\n"
                         "1001,张三,1,10.0,11.0,6,5,\r\n"));
}
