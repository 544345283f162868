// Proportional scaling of a window's controls to the screen: the factors and one control's rectangle.
#pragma once

#include <QRect>
#include <QSize>

// Screen size over window size, per axis, as 32-bit floats.
struct ScaleFactors
{
    float fx = 1.0f;
    float fy = 1.0f;
};

// The factors that stretch a window of `window` size to the `screen`; 1 along an axis of no length.
ScaleFactors scaleFactorsFor(QSize screen, QSize window);

// The factors that shrink a layout of `layout` size into `room`; 1 along an axis with room enough.
ScaleFactors shrinkFactorsFor(QSize room, QSize layout);

// Each edge of `rect` (right and bottom exclusive) multiplied by its factor and truncated toward zero;
// `extraBottom` pixels are added to the scaled bottom edge.
QRect scaleRect(const QRect& rect, ScaleFactors factors, int extraBottom = 0);
