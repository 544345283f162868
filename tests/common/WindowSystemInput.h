// Mouse and keys delivered as the window system delivers a person's input: to the window under them,
// where a modal window blocks every window outside it. Events sent straight to a widget pass that
// block, so they cannot show a window that a teacher's mouse never reaches.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace window_input {

// The window system's window of the top-level window that holds `widget`, shown and exposed.
inline QWindow* ExposedWindowOf(QWidget& widget)
{
    QWidget* top = widget.window();
    if (!top->isVisible())
        top->show();
    QWindow* window = top->windowHandle();
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window)) << top->windowTitle().toStdString();
    return window;
}

// `at` in `widget`'s own coordinates, in those of its top-level window.
inline QPoint InWindow(QWidget& widget, QPoint at)
{
    return widget.mapTo(widget.window(), at);
}

inline void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(ExposedWindowOf(widget), button, {}, InWindow(widget, at));
}

inline void Click(QWidget& widget)
{
    Click(widget, widget.rect().center());
}

inline void DoubleClick(QWidget& widget, QPoint at)
{
    QTest::mouseDClick(ExposedWindowOf(widget), Qt::LeftButton, {}, InWindow(widget, at));
}

inline void Press(QWidget& widget, QPoint at)
{
    QTest::mousePress(ExposedWindowOf(widget), Qt::LeftButton, {}, InWindow(widget, at));
}

inline void Release(QWidget& widget, QPoint at)
{
    QTest::mouseRelease(ExposedWindowOf(widget), Qt::LeftButton, {}, InWindow(widget, at));
}

inline void Move(QWidget& widget, QPoint at)
{
    QTest::mouseMove(ExposedWindowOf(widget), InWindow(widget, at));
}

// A key pressed while `widget`'s window has the keyboard.
inline void Key(QWidget& widget, Qt::Key key)
{
    QTest::keyClick(ExposedWindowOf(widget), key);
}

} // namespace window_input
