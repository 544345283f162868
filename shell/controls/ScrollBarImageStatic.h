// Picture view: shows part of a picture at a zoom factor, with its own scroll bars and wheel zooming.
#pragma once

#include "ImageViewport.h"

#include <QFrame>
#include <opencv2/core/mat.hpp>

class QScrollBar;

class CScrollBarImageStatic : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kHorizontalBarId = 10000;
    static constexpr int kVerticalBarId = 10001;

    explicit CScrollBarImageStatic(QWidget* parent = nullptr);

    // The owner hands over an 8-bit picture of one, three (BGR) or four channels; the view keeps a
    // reference to it, so the owner clones it first if it goes on changing its pixels.
    void SetImage(const cv::Mat& image);
    const cv::Mat& Image() const { return m_image; }

    // Zoom 1, origin (0, 0), bars at 0; the next paint takes the size of the picture now held.
    void ResetView();

    // Lays the view out for the current picture and client area and repaints it.
    void OnPaint();

    const ImageViewport& Viewport() const { return m_viewport; }

signals:
    // A wheel step changed the zoom.
    void imageViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollBar* createBar(ImageViewport::Axis axis);
    void layoutView();
    void onBarAction(ImageViewport::Axis axis, int action);
    void applyScroll(ImageViewport::Axis axis, ImageViewport::ScrollCode code, int given);
    QScrollBar* barOf(ImageViewport::Axis axis) const;

    cv::Mat m_image;
    ImageViewport m_viewport;
    QScrollBar* m_pHScroll;
    QScrollBar* m_pVScroll;
    int m_nWheelDelta = 0; // wheel travel not yet turned into a zoom step
};
