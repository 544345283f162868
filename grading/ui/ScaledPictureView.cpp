// A frame that draws a picture stretched over its client area (grey pictures shown in colour).
#include "ScaledPictureView.h"

#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

// The base class paints the Box frame; nothing else is set up, so the view starts with an empty
// picture and draws only that frame.
ScaledPictureView::ScaledPictureView(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
}

void ScaledPictureView::SetPicture(const cv::Mat& picture)
{
    // Assigning a cv::Mat shares its pixel buffer, so later changes to the caller's pixels show at
    // the next paint; update() only schedules that repaint.
    m_picture = picture;
    update();
}

void ScaledPictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Any other depth or channel count is skipped without notice, leaving just the frame drawn.
    if (m_picture.empty() || m_picture.depth() != CV_8U || (m_picture.channels() != 1 && m_picture.channels() != 3))
        return;
    cv::Mat rgb;
    cv::cvtColor(m_picture, rgb, m_picture.channels() == 1 ? cv::COLOR_GRAY2RGB : cv::COLOR_BGR2RGB);
    // QImage wraps rgb's buffer without copying and takes rgb.step as its row stride, so padded
    // rows still line up; rgb stays alive until drawImage has finished.
    const QImage image(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888);
    QPainter painter(this);
    // The target is contentsRect(), so the picture fills the inside of the box at any aspect
    // ratio.
    painter.drawImage(contentsRect(), image);
}
