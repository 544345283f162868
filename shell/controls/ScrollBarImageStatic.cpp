// Picture view: shows part of a picture at a zoom factor, with its own scroll bars and wheel zooming.
#include "ScrollBarImageStatic.h"

#include "WidgetIds.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using Axis = ImageViewport::Axis;
using ScrollCode = ImageViewport::ScrollCode;

constexpr int kWheelStep = 120; // one notch of a wheel

// The bar actions that move the view; a slider move while dragging is the thumb-track notification.
std::optional<ScrollCode> scrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCode::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollCode::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCode::PageForward;
    case QAbstractSlider::SliderMove: return ScrollCode::ThumbTrack;
    case QAbstractSlider::SliderToMinimum: return ScrollCode::ToStart;
    case QAbstractSlider::SliderToMaximum: return ScrollCode::ToEnd;
    default: return std::nullopt;
    }
}

QRect toQRect(const cv::Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// An RGB copy of one part of the picture, converted straight into the image's own buffer; a null image
// for pictures that are not 8-bit.
QImage rgbCopy(const cv::Mat& part)
{
    int conversion = 0;
    switch (part.type()) {
    case CV_8UC1: conversion = cv::COLOR_GRAY2RGB; break;
    case CV_8UC3: conversion = cv::COLOR_BGR2RGB; break;
    case CV_8UC4: conversion = cv::COLOR_BGRA2RGB; break;
    default: return {};
    }
    QImage image(part.cols, part.rows, QImage::Format_RGB888);
    cv::Mat target(part.rows, part.cols, CV_8UC3, image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    cv::cvtColor(part, target, conversion);
    return image;
}

} // namespace

CScrollBarImageStatic::CScrollBarImageStatic(QWidget* parent)
    : QFrame(parent)
    , m_pHScroll(createBar(Axis::Horizontal))
    , m_pVScroll(createBar(Axis::Vertical))
{
}

QScrollBar* CScrollBarImageStatic::createBar(Axis axis)
{
    const bool horizontal = axis == Axis::Horizontal;
    auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, this);
    qmk::WithId(bar, horizontal ? kHorizontalBarId : kVerticalBarId);
    bar->setSingleStep(1);
    bar->hide(); // shown by the first paint with a picture
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, axis](int action) { onBarAction(axis, action); });
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, axis, bar] {
        applyScroll(axis, ScrollCode::ThumbPosition, bar->sliderPosition());
    });
    return bar;
}

QScrollBar* CScrollBarImageStatic::barOf(Axis axis) const
{
    return axis == Axis::Horizontal ? m_pHScroll : m_pVScroll;
}

void CScrollBarImageStatic::SetImage(const cv::Mat& image)
{
    m_image = image;
    update();
}

void CScrollBarImageStatic::ResetView()
{
    m_viewport.reset();
    for (QScrollBar* bar : {m_pHScroll, m_pVScroll})
        bar->setValue(0);
}

void CScrollBarImageStatic::OnPaint()
{
    layoutView();
    update();
}

void CScrollBarImageStatic::layoutView()
{
    if (m_image.empty())
        return;
    const QRect client = contentsRect();
    m_viewport.layout({client.width(), client.height()}, m_image.size());
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        QScrollBar* bar = barOf(axis);
        const ImageViewport::ScrollBar& model = m_viewport.bar(axis);
        bar->setGeometry(toQRect(m_viewport.barGeometry(axis)).translated(client.topLeft()));
        bar->setRange(model.minimum, model.lastPosition());
        bar->setPageStep(std::max(model.page, 1));
        bar->setValue(model.position);
        bar->show();
    }
}

// Qt reports a bar action before it moves the value; the view's own rules decide where the bar ends up.
void CScrollBarImageStatic::onBarAction(Axis axis, int action)
{
    if (const std::optional<ScrollCode> code = scrollCodeOf(action))
        applyScroll(axis, *code, barOf(axis)->sliderPosition());
}

void CScrollBarImageStatic::applyScroll(Axis axis, ScrollCode code, int given)
{
    m_viewport.scroll(axis, code, given);
    OnPaint(); // also puts the bar where the view's rules left it
}

void CScrollBarImageStatic::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    layoutView();
    const cv::Rect source = m_viewport.sourceRect();
    const cv::Rect target = m_viewport.destination();
    if (m_image.empty() || source.empty() || target.empty())
        return;
    const QImage visible = rgbCopy(m_image(source));
    if (visible.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(toQRect(target).translated(contentsRect().topLeft()), visible);
}

// The wheel zooms only while the view has the keyboard focus; the event then goes on to the parent.
void CScrollBarImageStatic::wheelEvent(QWheelEvent* event)
{
    event->ignore();
    if (!hasFocus())
        return;
    m_nWheelDelta += event->angleDelta().y();
    while (std::abs(m_nWheelDelta) >= kWheelStep) {
        const bool forward = m_nWheelDelta > 0;
        m_nWheelDelta -= forward ? kWheelStep : -kWheelStep;
        if (!(forward ? m_viewport.zoomIn() : m_viewport.zoomOut()))
            continue;
        OnPaint();
        emit imageViewChanged();
    }
}
