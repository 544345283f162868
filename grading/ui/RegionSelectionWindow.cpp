// The picture window in which the teacher drags the processing region of one listed picture.
#include "RegionSelectionWindow.h"

#include "ProcessingRegion.h"

#include <opencv2/imgproc.hpp>

namespace {

const cv::Scalar kRed(0, 0, 255);
constexpr int kRegionLineWidth = 5;

} // namespace

RegionSelectionWindow::RegionSelectionWindow(QWidget& owner, RegionChosen regionChosen, Log log)
    : m_owner(owner), m_regionChosen(std::move(regionChosen)), m_log(std::move(log)), m_reading(owner)
{
}

RegionSelectionWindow::~RegionSelectionWindow()
{
    Close();
}

void RegionSelectionWindow::Close()
{
    qmk::ImageWindow::Destroy(kName);
}

void RegionSelectionWindow::Read(const std::string& path, qmk::PictureWindowLoad::Arrived arrived)
{
    qmk::ImageWindow* window = qmk::ImageWindow::Create(kName, qmk::ImageWindow::Sizing::Resizable, &m_owner, m_keepClear);
    m_reading.load(*window, path, std::move(arrived));
}

// Closing the window gives its picture up.
void RegionSelectionWindow::GiveUpReading()
{
    if (Reading())
        Close();
}

void RegionSelectionWindow::Open(const cv::Mat& picture, const std::string& regionText)
{
    m_ptDragStart = cv::Point();
    m_picture = picture;
    // A region text that does not parse shows the picture with no rectangle, since an empty rect
    // is not drawn.
    showWithRegion(ParseRegionText(regionText).value_or(cv::Rect()));
    qmk::ImageWindow* window = qmk::ImageWindow::Find(kName);
    window->Raise();
    // Moves are ignored until the first press, so nothing is committed before the teacher has
    // dragged.
    m_bDragging = true;
    m_bRegionPending = false;
    window->SetMouseCallback([this](qmk::ImageWindow::MouseEvent event, int x, int y) { Mouse(event, x, y); });
}

void RegionSelectionWindow::showWithRegion(const cv::Rect& region) const
{
    // Drawing on a clone keeps m_picture unmarked, so each new region replaces the old rectangle
    // instead of adding to it.
    cv::Mat shown = m_picture.clone();
    if (!region.empty())
        cv::rectangle(shown, region, kRed, kRegionLineWidth, cv::LINE_8);
    qmk::ImageWindow::Create(kName, qmk::ImageWindow::Sizing::Resizable, &m_owner, m_keepClear)->Show(shown);
}

void RegionSelectionWindow::Mouse(qmk::ImageWindow::MouseEvent event, int x, int y)
{
    using Event = qmk::ImageWindow::MouseEvent;
    switch (event) {
    case Event::LeftDown:
        m_bDragging = true;
        m_bRegionTooSmall = false;
        m_ptDragStart = cv::Point(x, y);
        break;
    case Event::LeftUp: {
        // FinishRegionDrag judges the drag from its start, its end and the picture size; a
        // rejected drag keeps the previous m_region.
        const RegionDrag drag = FinishRegionDrag(m_ptDragStart, cv::Point(x, y), m_picture.size());
        m_bRegionTooSmall = !drag.accepted;
        m_bRegionPending = drag.accepted;
        if (drag.accepted)
            m_region = drag.region;
        m_bDragging = false;
        break;
    }
    case Event::Move:
        // Moves during a drag do nothing; a release is acted on at the first move after it.
        if (m_bDragging)
            break;
        if (m_bRegionTooSmall) {
            m_log("选中区域面积太小...\r\n");
            m_bDragging = true; // said once; later moves wait for the next press
            break;
        }
        if (!m_bRegionPending)
            break;
        // Cleared first, so one release commits only once. The rectangle is redrawn only if the
        // owner took the region, which it refuses while a run is active, and the window still
        // exists.
        m_bRegionPending = false;
        if (m_regionChosen(RegionText(m_region)) && qmk::ImageWindow::Exists(kName))
            showWithRegion(m_region);
        break;
    }
}
