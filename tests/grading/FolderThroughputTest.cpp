// Throughput and memory of a long image-folder run over 300-dpi A4 scans (disabled by default: run with
// --gtest_also_run_disabled_tests; QMK_FOLDER_PICTURES sets the number of pictures, 200 by default).
#include "CardCatalog.h"
#include "EventLoopTurns.h"
#include "ImageFolderGradingDlg.h"
#include "MessageBox.h"
#include "PeakMemory.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>

namespace {

// A4 at 300 dpi: 210 mm × 297 mm comes to 2480 × 3508 pixels.
const cv::Size kA4At300Dpi(2480, 3508);

long StatusKb(const std::string& field)
{
    // The field name is looked up with its colon appended and divided by 1024 for kB. VmRSS is the
    // resident size and VmHWM its peak.
    return static_cast<long>(PeakMemoryGrowth::Read(field + ":") / 1024);
}

} // namespace

TEST(FolderThroughput, DISABLED_A4ScansThroughTheWindow)
{
    const char* countText = std::getenv("QMK_FOLDER_PICTURES");
    // Text that is not a number makes atoi return 0, which gives a run of zero pictures.
    const int count = countText ? std::atoi(countText) : 200;
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    std::filesystem::create_directories("data/高一/bmps");
    std::filesystem::create_directories("StudentInfo");
    std::filesystem::create_directories("pics");
    app.m_strGrade = "高一";
    app.m_strSubject = "物理";
    app.m_strLayoutClass = "card40v";
    app.m_nCodeNum = 4;
    app.m_nQuestionCount = 40;
    for (int q = 1; q <= 40; ++q) {
        app.m_nItemNo[q] = q;
        // The key answer is 'A' + q % 4, so question 1 is B and question 4 is A. Forty questions
        // at 2.5 points each make 100.
        app.m_strAnswer[q] = std::string(1, static_cast<char>('A' + q % 4));
        app.m_strQuestionType[q] = "单选";
        app.m_fScore[q] = 2.5f;
    }
    std::vector<StudentEntry> students;
    const auto card = CreateCard(app.m_strLayoutClass);
    for (int i = 0; i < count; ++i) {
        // Numbers run from 1000 to 9999 and repeat after 9000 pictures; classes cycle from 1 to 8.
        const std::string code = std::to_string(1000 + i % 9000);
        students.push_back({code, "学生" + std::to_string(i), std::to_string(1 + i % 8)});
        SheetMarks marks;
        marks.examNumber = std::string(card->getcodenum() - code.size(), 'X') + code;
        for (int q = 1; q <= 40; ++q)
            marks.answers[q] = std::string(1, static_cast<char>('A' + (q + i) % 4));
        SceneOptions scene;
        scene.pictureSize = kA4At300Dpi;
        scene.sheetShare = 0.75;
        scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
        // The tilt cycles through −1, 0 and +1 degrees.
        scene.rotationDegrees = (i % 3) - 1.0;
        scene.seed = static_cast<unsigned>(i + 1);
        char name[32];
        // Zero-padding to five digits makes name order equal picture order, for example 00009.jpg
        // before 00010.jpg.
        std::snprintf(name, sizeof name, "pics/%05d.jpg", i);
        cv::imwrite(name, PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture);
    }
    ASSERT_TRUE(qmk::WriteRoster("高一", students));

    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    // Measured after listing and before grading, so the run's growth is reported against this
    // value.
    const long rssBefore = StatusKb("VmRSS");
    std::vector<std::pair<int, long>> rssByRows;
    const auto start = std::chrono::steady_clock::now();
    dlg.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            const int rows = dlg.Results().rowCount();
            // A sample is taken only when the check lands on a multiple of 100. Comparing with the
            // last sample keeps repeated checks at the same row count from recording it twice.
            if (rows > 0 && rows % 100 == 0 && (rssByRows.empty() || rssByRows.back().first != rows))
                rssByRows.emplace_back(rows, StatusKb("VmRSS"));
            return !dlg.IsGrading();
        },
        std::chrono::hours(24)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(dlg.Results().rowCount(), count) << dlg.LogText();
    std::printf("%d pictures of %dx%d in %.1f s: %.2f sheets/s\n", count, kA4At300Dpi.width, kA4At300Dpi.height,
                seconds, count / seconds);
    std::printf("RSS before the run %ld kB; peak of the process %ld kB\n", rssBefore, StatusKb("VmHWM"));
    for (const auto& [rows, rss] : rssByRows)
        std::printf("  after %d rows: RSS %ld kB\n", rows, rss);
}
