// Proportional scaling of a window's controls to the screen.
#include "ControlScaling.h"

#include <algorithm>

namespace {

float factor(int screen, int window)
{
    // A window length of zero or less gives factor 1 instead of dividing by it.
    return window > 0 ? static_cast<float>(screen) / static_cast<float>(window) : 1.0f;
}

int scaled(int edge, float f)
{
    return static_cast<int>(static_cast<float>(edge) * f);
}

} // namespace

ScaleFactors scaleFactorsFor(QSize screen, QSize window)
{
    return {factor(screen.width(), window.width()), factor(screen.height(), window.height())};
}

ScaleFactors shrinkFactorsFor(QSize room, QSize layout)
{
    const ScaleFactors factors = scaleFactorsFor(room, layout);
    // Each factor is capped at 1, so a layout is never enlarged. A room of 600 against a layout of
    // 800 gives 0.75, and a room of 1000 gives 1.
    return {std::min(factors.fx, 1.0f), std::min(factors.fy, 1.0f)};
}

QRect scaleRect(const QRect& rect, ScaleFactors factors, int extraBottom)
{
    // The edges are scaled, not the size, so neighbouring controls keep shared edges. For example,
    // x 10, width 20 at factor 1.5 gives left 15, right 45, width 30.
    const int left = scaled(rect.x(), factors.fx);
    const int top = scaled(rect.y(), factors.fy);
    const int right = scaled(rect.x() + rect.width(), factors.fx);
    const int bottom = scaled(rect.y() + rect.height(), factors.fy) + extraBottom;
    return {left, top, right - left, bottom - top};
}
