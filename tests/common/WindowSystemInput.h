// Mouse and keys delivered as the window system delivers a person's input: to the window under them,
// where a modal window blocks every window outside it. Events sent straight to a widget pass that
// block, so they cannot show a window that a teacher's mouse never reaches.
#pragma once

#include "EventLoopTurns.h"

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
    EXPECT_TRUE(window && RunEventsUntil([&] { return window->isExposed(); })) << top->windowTitle().toStdString();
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

// A click on a check box's box: a check box takes clicks on its box and label only, not on the room
// its layout gives it beyond them.
inline void Tick(QWidget& checkBox)
{
    Click(checkBox, QPoint(checkBox.height() / 2, checkBox.height() / 2));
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

// Text typed, a key per character (Latin letters and digits), into whatever has the keyboard in
// `widget`'s window.
inline void Type(QWidget& widget, const QString& text)
{
    QWindow* window = ExposedWindowOf(widget);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace window_input
