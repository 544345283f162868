// Whether a widget's window is on the screen, and whether it has the keyboard: what tests wait for once
// they show a window.
#pragma once

#include <QWidget>
#include <QWindow>

// The window system shows the widget's window: it can be drawn on and receives input.
inline bool IsExposed(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isExposed();
}

// The widget's window is the active one, which keys go to.
inline bool IsActive(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isActive();
}
