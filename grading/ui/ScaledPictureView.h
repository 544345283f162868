// A frame that draws a picture stretched over its client area (grey pictures shown in colour).
#pragma once

#include <QFrame>

#include <opencv2/core/mat.hpp>

class ScaledPictureView : public QFrame {
    Q_OBJECT

public:
    explicit ScaledPictureView(QWidget* parent = nullptr);

    // Keeps a reference to an 8-bit picture of one or three (BGR) channels; an empty one clears the view.
    void SetPicture(const cv::Mat& picture);
    const cv::Mat& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    cv::Mat m_picture;
};
