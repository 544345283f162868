// What the tests of a grade graded over several sessions share: sheets photographed on a desk, a folder of
// them, a camera sitting, the teacher's clicks and answers, and the grade's files as they stand.
#pragma once

#include "CalendarDate.h"
#include "CameraGradingDlg.h"
#include "CardCatalog.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "ScopedWorkDir.h"
#include "Sound.h"
#include "Speech.h"
#include "GradingExam.h"
#include "ImageFolderGradingDlg.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "TextFile.h"
#include "WindowSystemInput.h"

#include "EventLoopTurns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sessions {

using Lines = std::vector<std::string>;

inline const char* const kResultFile = "data/初一/result.csv";

struct Sheet {
    std::string code;
    std::map<int, std::string> answers;
};

inline const Sheet k1001{"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}};  // 10.0
inline const Sheet k1002{"1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}}};             // 5.0
inline const Sheet k1002Again{"1002", {{1, "A"}, {2, "B"}, {3, "C"}}};                   // 6.0
inline const Sheet k1003{"1003", {{1, "B"}, {2, "B"}, {3, "C"}}};                        // 4.0

// The sheet as photographed on the desk, `size` the picture's.
inline cv::Mat Photo(const Sheet& sheet, cv::Size size, unsigned seed)
{
    const auto card = CreateCard("card20h");
    SheetMarks marks;
    marks.examNumber = std::string(card->getcodenum() - sheet.code.size(), 'X') + sheet.code;
    marks.answers = sheet.answers;
    SceneOptions scene;
    scene.pictureSize = size;
    scene.sheetShare = 0.85;
    scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
    scene.rotationDegrees = 1.0;
    scene.perspective = 0.03;
    scene.seed = seed;
    return PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture;
}

// A folder of scanned sheets, listed in the order given.
inline void WriteFolder(const std::string& folder, const std::vector<Sheet>& sheets)
{
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        cv::imwrite(folder + "/" + std::to_string(i + 1) + ".png", Photo(sheets[i], cv::Size(1200, 1600), 7 + i));
}

// The window shown modal, as the main window runs it.
inline void ShowModal(QWidget& window)
{
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

// A teacher's click on one of the window's buttons, through the window system.
inline void Press(QWidget& window, const char* id)
{
    window_input::Click(*window.findChild<QPushButton*>(QString::fromLatin1(id)));
}

inline void GradeFolder(CImageFolderGradingDlg& dlg, const std::string& folder)
{
    dlg.m_strFolder = folder;
    dlg.OnFindImages();
    dlg.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(60)));
}

// Answers the duplicate-number question, "本答题卡正确，覆盖之前", through the window system.
class OverwriteAnswerer {
public:
    OverwriteAnswerer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog->objectName() == QStringLiteral("IDD149") && dialog->windowHandle()->isExposed()) {
                ++asked;
                window_input::Click(*dialog->findChild<QPushButton*>(QStringLiteral("1")));
            }
        });
        m_poll.start(10);
    }
    int asked = 0;

private:
    QTimer m_poll;
};

// A result file's lines after its title, as text.
inline Lines SavedRows(const std::string& file = kResultFile)
{
    Lines rows = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(file).value_or("")));
    if (!rows.empty())
        rows.erase(rows.begin());
    return rows;
}

// "data/初一/<today>_初一_数学<suffix>.csv": the day's dated score file, or the next of its name.
inline std::string DatedScoreFile(const std::string& suffix = "")
{
    return "data/初一/" + CalendarDate::Today().Text() + "_初一_数学" + suffix + ".csv";
}

// The score lines of a dated score file: the lines between its title line and the stars.
inline Lines DatedScoreRows(const std::string& file = DatedScoreFile())
{
    const Lines lines = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(file).value_or("")));
    Lines rows;
    for (std::size_t line = 3; line < lines.size() && !lines[line].starts_with("★"); ++line)
        rows.push_back(lines[line]);
    return rows;
}

inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The frames of a camera that sees the desk, then each sheet held under it for a while, and the desk again;
// QMK_CAPTURE names them for the camera window.
inline void HoldSheets(const std::filesystem::path& workDir, const std::string& frames, const std::vector<Sheet>& sheets)
{
    std::filesystem::create_directories(frames);
    int frame = 0;
    const cv::Mat desk(480, 640, CV_8UC1, cv::Scalar(40));
    auto hold = [&](const cv::Mat& picture, int count) {
        for (int i = 0; i < count; ++i)
            cv::imwrite(cv::format("%s/%04d.png", frames.c_str(), frame++), picture);
    };
    hold(desk, 10);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        hold(Photo(sheets[i], cv::Size(640, 480), 1 + i), 50);
        hold(desk, 15);
    }
    hold(desk, 100);
    ::setenv("QMK_CAPTURE", ("images:" + (workDir / frames / "%04d.png").string()).c_str(), 1);
}

// Opens the camera, grades until `count` sheets were scored, and stops grading.
inline void GradeHeldSheets(CCameraGradingDlg& dlg, std::size_t count)
{
    Press(dlg, "1046");
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }));
    Press(dlg, "1081");
    // Each sheet graded logs its score.
    ASSERT_TRUE(RunEventsUntil([&] { return Occurrences(dlg.LogText(), "得分：") == count; }, std::chrono::seconds(60)));
    Press(dlg, "1081");
}

// A grade of the exam of GradingExam.h in a working directory of its own, the teacher's messages, the voice
// and the sounds recorded.
class GradeAcrossSessions : public ::testing::Test {
protected:
    void SetUp() override { SetUpGradingExam(app, "card20h"); }

    // 1001 and 1002 graded from folder a and saved, in a window of their own.
    static void GradeFirstBatch()
    {
        WriteFolder("a", {k1001, k1002});
        CImageFolderGradingDlg grading;
        ShowModal(grading);
        GradeFolder(grading, "a");
        Press(grading, "1276");
        Press(grading, "1296");
    }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};

} // namespace sessions
