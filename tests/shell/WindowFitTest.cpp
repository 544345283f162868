// On a 1280×800 screen every window opens whole: nothing cut off at the screen's edge, no column hidden.
#include "AnswerKeyStep2Dlg.h"
#include "CameraGradingDlg.h"
#include "DuplicateCodeDlg.h"
#include "ImageFolderGradingDlg.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ResultCorrectDlg.h"
#include "ScopedWorkDir.h"
#include "SubjectiveGradingDlg.h"
#include "UnknownCodeDlg.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>

#include <functional>
#include <memory>

namespace {

// What the window manager's title bar and a panel take from the screen's height.
constexpr int kDesktopHeight = 40;

QSize Room()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return {screen.width(), screen.height() - kDesktopHeight};
}

bool Fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

const cv::Mat kCard(300, 480, CV_8UC1, cv::Scalar(255));

} // namespace

TEST(WindowFit, TheScreenIsALaptopScreen)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
}

TEST(WindowFit, EveryWindowOpensWithinTheScreen)
{
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages; // windows opened without an exam say so
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows{
        {"camera grading", [] { return std::make_unique<CCameraGradingDlg>(); }},
        {"image folder grading", [] { return std::make_unique<CImageFolderGradingDlg>(); }},
        {"answer key step 2", [] { return std::make_unique<CAnswerKeyStep2Dlg>(); }},
        {"unknown number", [] { return std::make_unique<CUnknownCodeDlg>(nullptr, "1234", kCard); }},
        {"repeated number", [] { return std::make_unique<CDuplicateCodeDlg>(nullptr, DuplicateCode{"1234", "1", 0}, kCard); }},
        {"correction", [] { return std::make_unique<CResultCorrectDlg>(); }},
        {"essay grading", [] { return std::make_unique<CSubjectiveGradingDlg>(); }},
    };
    for (const auto& [name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        EXPECT_TRUE(Fits(window->minimumSizeHint(), Room())) << name << " needs at least " << window->minimumSizeHint().width()
                                                              << "×" << window->minimumSizeHint().height();
        EXPECT_TRUE(Fits(window->sizeHint(), Room())) << name << " opens at " << window->sizeHint().width() << "×"
                                                       << window->sizeHint().height();
    }
}

TEST(WindowFit, TheKeyListShowsItsLastColumn)
{
    ScopedWorkDir dir;
    CQMKApp app;
    CAnswerKeyStep2Dlg step2;
    step2.show();
    auto* list = step2.findChild<QTableWidget*>(QStringLiteral("1028"));
    ASSERT_TRUE(list);
    const int last = list->columnCount() - 1;
    EXPECT_LE(list->horizontalHeader()->sectionViewportPosition(last) + list->columnWidth(last), list->viewport()->width());
}

TEST(WindowFit, TheCorrectedNumberFieldShowsTenDigits)
{
    CUnknownCodeDlg dialog(nullptr, "1234", kCard);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("1073"));
    ASSERT_TRUE(field);
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8);
}
