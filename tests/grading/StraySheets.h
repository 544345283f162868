// Sheets of other types than the grading exam's key lying among its own, and a watch on the questions a
// grading window asks meanwhile.
#pragma once

#include "CardCatalog.h"
#include "GradingExam.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "SheetReadBack.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The key's sheet type: 60题答题卡竖选迷你.
inline const char* const kKeyLayout = "card60v_mini";

// A student of the roster on a sheet of each family but the key's: full and mini, options down and
// across, the customer's; the mini sheet of the key's grid with the options across among them.
inline const std::vector<const char*> kStrayLayouts = {"card60h", "card20v", "card20v_mini", "card60h_mini",
                                                       "customcard2"};
inline const char* const kStrayStudent = "1002";

// The key's own sheets: 1001 answers all five questions right (10.0), 1003 the first two (4.0).
inline const std::map<int, std::string> kAllRight = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}};
inline const std::map<int, std::string> kFirstTwoRight = {{1, "A"}, {2, "B"}, {3, "A"}};

// The text a refused stray is logged and shown with.
inline const char* const kWrongTypeText = "答题卡类型与标准答案的答题卡类型不符";

// The grading exam with the key on kKeyLayout, in a working directory of its own.
class StraySheetsAmongTheKeys : public ::testing::Test {
protected:
    void SetUp() override { SetUpGradingExam(app, kKeyLayout); }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};

// A sheet with its paper around it lying a little askew in a picture of `size`, taking `share` of it.
inline SceneOptions Placed(cv::Size size, double share, unsigned seed)
{
    SceneOptions scene;
    scene.pictureSize = size;
    scene.sheetShare = share;
    scene.paperMargin = 0.05;
    scene.rotationDegrees = 1.5;
    scene.perspective = 0.03;
    scene.seed = seed;
    return scene;
}

// The same sheet handed in worn and tilted: soft, grainy and unevenly lit.
inline SceneOptions Worn(SceneOptions scene, double tiltDegrees, double blurSigma)
{
    scene.rotationDegrees = tiltDegrees;
    scene.blurSigma = blurSigma;
    scene.noiseSigma = 6.0;
    scene.unevenLight = 0.35;
    return scene;
}

// A picture of a sheet of `layout` with `number`; without answers given, most questions answered as a
// student would.
inline cv::Mat SheetOfType(const char* layout, const std::string& number, const std::map<int, std::string>& answers,
                           SceneOptions scene)
{
    const std::unique_ptr<Card> card = CreateCard(layout);
    cv::RNG rng(scene.seed);
    SheetMarks marks = answers.empty() ? RandomSheetMarks(*card, rng) : SheetMarks{"", answers};
    marks.examNumber = number;
    return PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture;
}

// Records the name of every modal window that opens and closes it, so that a question nobody should
// have asked ends neither the test nor the run.
class ModalWatch {
public:
    ModalWatch()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen.push_back(modal->objectName().toStdString());
                modal->reject();
            }
        });
        m_poll.start(10);
    }
    std::vector<std::string> seen;

private:
    QTimer m_poll;
};
