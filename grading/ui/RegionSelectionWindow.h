// The picture window in which the teacher drags the processing region of one listed picture.
#pragma once

#include "ImageWindow.h"
#include "PictureWindowLoad.h"

#include <functional>
#include <string>

#include <opencv2/core/mat.hpp>

// A drag with the left button marks a region; an accepted one (both sides over 200 picture pixels) is
// handed on at the next mouse move and drawn when the owner takes it, a refused one is reported once
// at the next move.
class RegionSelectionWindow {
public:
    static inline const QString kName = QStringLiteral("图片查看-鼠标左键可按下拖动指定处理区域");

    // False when the owner cannot take a region now; the window then keeps showing the old one.
    using RegionChosen = std::function<bool(const std::string& regionText)>;
    using Log = std::function<void(const std::string& text)>;

    // The picture window belongs to `owner`, the image-folder window.
    RegionSelectionWindow(QWidget& owner, RegionChosen regionChosen, Log log);
    ~RegionSelectionWindow();
    RegionSelectionWindow(const RegionSelectionWindow&) = delete;
    RegionSelectionWindow& operator=(const RegionSelectionWindow&) = delete;

    // Opens the window at once on the picture at `path`, saying that it is being read; `arrived` runs
    // with the picture, or why there is none, once it is read.
    void Read(const std::string& path, qmk::PictureWindowLoad::Arrived arrived);
    // The picture Read asked for has neither arrived nor been given up.
    bool Reading() const { return m_reading.pending(); }
    // The picture Read asked for is given up; a window still saying that it reads closes.
    void GiveUpReading();
    // Shows the picture read at full size with its current region in red, in the window Read opened.
    void Open(const cv::Mat& picture, const std::string& regionText);
    void Mouse(qmk::ImageWindow::MouseEvent event, int x, int y);
    static void Close();
    // The owner's list the teacher works in: the window opens where it leaves the list in sight.
    void KeepClear(QWidget* list) { m_keepClear = list; }

private:
    void showWithRegion(const cv::Rect& region) const;

    QWidget& m_owner;
    QWidget* m_keepClear = nullptr;
    RegionChosen m_regionChosen;
    Log m_log;
    qmk::PictureWindowLoad m_reading;
    cv::Mat m_picture;             // as the window was opened on, not decoded again at every move
    bool m_bDragging = false;      // moves are ignored while set
    bool m_bRegionTooSmall = false;
    bool m_bRegionPending = false; // an accepted drag waits for the next move
    cv::Point m_ptDragStart;
    cv::Rect m_region;
};
