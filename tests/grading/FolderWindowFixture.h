// The image-folder window's tests: a grading exam, a folder of rendered sheet pictures, the window's
// conflict questions answered as they open, and what the tests read back of the window.
#pragma once

#include "CardCatalog.h"
#include "EventLoopTurns.h"
#include "GradingExam.h"
#include "ImageFolderGradingDlg.h"
#include "ImageWindow.h"
#include "MessageBox.h"
#include "PictureWindowLoad.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"
#include "TextFile.h"
#include "WindowSystemInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Student {
    std::string code;            // as printed on the sheet
    std::map<int, std::string> answers;
};

// Answers the conflict dialogs as they open, clicking through the window system: IDD 149 with 忽略,
// IDD 160 with a corrected number.
class ConflictAnswerer {
public:
    explicit ConflictAnswerer(std::string correctedCode) : m_corrected(std::move(correctedCode))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start(10);
    }
    std::vector<std::string> seen;

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        const std::string name = dialog->objectName().toStdString();
        if (name == "IDD149") {
            seen.push_back(name);
            window_input::Click(*dialog->findChild<QPushButton*>(QStringLiteral("2")));
        } else if (name == "IDD160") {
            seen.push_back(name);
            auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("1073"));
            window_input::Click(*number);
            QTest::keyClick(number->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            window_input::Type(*number, QString::fromStdString(m_corrected));
            window_input::Click(*dialog->findChild<QPushButton*>(QStringLiteral("1072")));
        }
    }
    std::string m_corrected;
    QTimer m_poll;
};

class FolderFixture : public ::testing::Test {
protected:
    explicit FolderFixture(std::string layout = "card20h") : m_layout(std::move(layout)) {}

    void SetUp() override
    {
        SetUpGradingExam(app, m_layout);
        std::filesystem::create_directories("pics");
    }

    // Writes the picture and returns where the sheet's corners lie in it.
    CornerList Picture(const std::string& name, const Student& student, unsigned seed)
    {
        const auto card = CreateCard(m_layout);
        SheetMarks marks;
        marks.examNumber = std::string(card->getcodenum() - student.code.size(), 'X') + student.code;
        marks.answers = student.answers;
        SceneOptions scene;
        scene.pictureSize = cv::Size(1200, 1600);
        scene.sheetShare = 0.8;
        scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
        scene.rotationDegrees = 2.0;
        scene.perspective = 0.03;
        scene.seed = seed;
        const cv::Mat flat = RenderSheet(*card, marks, RenderOptions{}).image;
        const PlacedSheet placed = PlaceInScene(flat, scene);
        cv::imwrite("pics/" + name, placed.picture);
        return placed.corners;
    }

    // The folder: two good sheets, a broken file and a picture without a sheet (.jpg, listed first),
    // then a repeat of 1001 with other answers and an unknown number 1009 (.png).
    void WriteFolder()
    {
        Picture("01.jpg", {"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}}, 1);
        Picture("02.jpg", {"1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}}}, 2);
        dir.write("pics/broken.jpg", "this is no picture");
        cv::imwrite("pics/blank.jpg", cv::Mat(1600, 1200, CV_8UC1, cv::Scalar(90)));
        Picture("03.png", {"1001", {{1, "B"}}}, 3);
        Picture("04.png", {"1009", {{1, "A"}, {2, "B"}, {3, "A"}, {4, "A"}, {5, "ABC"}}}, 4);
        dir.write("pics/notes.txt", "never listed");
    }

    // Lists the folder and grades it to the end; returns the dialogs that were answered.
    std::vector<std::string> GradeFolderUnsaved(CImageFolderGradingDlg& dlg)
    {
        ConflictAnswerer answerer("1003");
        dlg.m_strFolder = "pics";
        dlg.OnFindImages();
        dlg.OnStartGrading();
        EXPECT_TRUE(dlg.IsGrading());
        EXPECT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(60)));
        return answerer.seen;
    }

    std::vector<std::string> GradeFolder(CImageFolderGradingDlg& dlg)
    {
        std::vector<std::string> seen = GradeFolderUnsaved(dlg);
        dlg.OnSaveResults();
        return seen;
    }

    // Previews and the region window's picture are decoded off the window's thread.
    static void WaitForPreviews(const CImageFolderGradingDlg& dlg)
    {
        ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsPreviewing(); }, std::chrono::seconds(30)));
    }

    int countMessages(const QString& text) const { return static_cast<int>(messages.texts().count(text)); }

    static std::string Label(const QWidget& dlg, const char* id)
    {
        return dlg.findChild<QLabel*>(QString::fromLatin1(id))->text().toStdString();
    }

    static std::vector<std::string> Column(const ImageListTable& list, int column)
    {
        std::vector<std::string> cells;
        for (int r = 0; r < list.rowCount(); ++r)
            cells.push_back(list.cell(r, column));
        return cells;
    }

    static std::vector<std::vector<std::string>> Rows(const ResultTable& results)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < results.rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < results.columnCount(); ++c)
                rows.back().push_back(results.cell(r, c));
        }
        return rows;
    }

    static std::map<std::string, std::string> ResultFiles()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::string("data/") + kGrade))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = qmk::ReadFileBytes(entry.path()).value_or("");
        return files;
    }

    std::string m_layout;
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};

// The status of every listed picture, top down.
inline std::vector<std::string> Statuses(const CImageFolderGradingDlg& dlg)
{
    std::vector<std::string> statuses;
    for (int r = 0; r < dlg.ImageList().rowCount(); ++r)
        statuses.push_back(dlg.ImageList().cell(r, ImageListTable::kStatus));
    return statuses;
}

// The picture window of that name says that its picture, of `size`, is being read.
inline bool SaysReading(const QString& window, cv::Size size, const QWidget& owner)
{
    const qmk::ImageWindow* shown = qmk::ImageWindow::Find(window);
    const cv::Mat reading = qmk::ReadingPicture(QSize(size.width, size.height), &owner);
    return shown && shown->isVisible() && shown->Picture().size() == reading.size() &&
           cv::norm(shown->Picture(), reading, cv::NORM_INF) == 0;
}

// The picture window of that name shows its picture, of `size`.
inline bool Shows(const QString& window, cv::Size size, const QWidget& owner)
{
    const qmk::ImageWindow* shown = qmk::ImageWindow::Find(window);
    return shown && shown->isVisible() && shown->Picture().size() == size && !SaysReading(window, size, owner);
}
