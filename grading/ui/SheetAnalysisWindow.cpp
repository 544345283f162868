// The picture window of a graded sheet in which clicks turn answer cells over and re-score its row.
#include "SheetAnalysisWindow.h"

#include "ImageWindow.h"
#include "MarkFile.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "SheetPicture.h"

#include <opencv2/imgcodecs.hpp>

SheetAnalysisWindow::SheetAnalysisWindow(QString name, CQMKApp& app, ResultTable& results, RowChanged rowChanged)
    : m_name(std::move(name)), m_app(app), m_results(results), m_rowChanged(std::move(rowChanged))
{
}

SheetAnalysisWindow::~SheetAnalysisWindow()
{
    if (qmk::ImageWindow* window = qmk::ImageWindow::Find(m_name))
        window->SetMouseCallback(nullptr);
}

bool SheetAnalysisWindow::Open(const std::string& examNumber)
{
    const auto picturePath = SheetPicturePath(m_app.m_strGrade, examNumber);
    const cv::Mat picture = picturePath ? cv::imread(picturePath->string(), cv::IMREAD_COLOR) : cv::Mat();
    if (picture.empty())
        return false;
    const auto markPath = MarkFilePath(m_app.m_strGrade, examNumber);
    m_examNumber = markPath && LoadMarkTable(*markPath, m_marks) ? examNumber : std::string();
    m_canvas = picture.clone();
    qmk::ImageWindow* window = qmk::ImageWindow::Create(m_name, qmk::ImageWindow::Sizing::Resizable);
    window->Show(picture);
    window->Activate();
    listenToClicks(*window);
    return true;
}

void SheetAnalysisWindow::ShowGraded(const cv::Mat& picture, const MarkTable& marks, const std::string& examNumber,
                                     bool resizable, bool clickable)
{
    qmk::ImageWindow* window = qmk::ImageWindow::Create(
        m_name, resizable ? qmk::ImageWindow::Sizing::Resizable : qmk::ImageWindow::Sizing::FitPicture);
    window->Show(picture);
    window->Activate();
    if (!clickable) {
        window->SetMouseCallback(nullptr);
        m_examNumber.clear();
        return;
    }
    m_canvas = picture.clone();
    m_marks = marks;
    m_examNumber = examNumber;
    listenToClicks(*window);
}

void SheetAnalysisWindow::listenToClicks(qmk::ImageWindow& window)
{
    window.SetMouseCallback([this](qmk::ImageWindow::MouseEvent event, int x, int y) {
        if (event == qmk::ImageWindow::MouseEvent::LeftDown && (!m_clicksAllowed || m_clicksAllowed()))
            Click(x, y);
    });
}

void SheetAnalysisWindow::Click(int x, int y)
{
    m_app.m_nClickX = x;
    m_app.m_nClickY = y;
    if (m_examNumber.empty())
        return;
    int row = -1;
    for (int r = 0; r < m_results.rowCount() && row < 0; ++r) {
        if (m_results.cell(r, ResultTable::kExamNumber) == m_examNumber)
            row = r;
    }
    const std::optional<int> cell = HitMarkCell(m_marks, x, y);
    if (row < 0 || !cell)
        return;
    ToggleMarkCell(m_marks[*cell], m_canvas);
    if (qmk::ImageWindow* window = qmk::ImageWindow::Find(m_name))
        window->Show(m_canvas);
    RescoreRow(m_app, m_marks, m_results, row);
    m_rowChanged(row);
}
