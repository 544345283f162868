// Where top-level windows open: whole, inside the part of the screen that panels leave free.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace qmk {

// The part of the screen `window` is on (the primary screen for none) that panels and docks leave free.
QRect AvailableScreenArea(const QWidget* window);

// While alive, every window is given `area` as its screen's free part. For tests: the offscreen
// platform reserves nothing for panels.
class ScopedAvailableScreenArea {
public:
    explicit ScopedAvailableScreenArea(QRect area);
    ~ScopedAvailableScreenArea();
    ScopedAvailableScreenArea(const ScopedAvailableScreenArea&) = delete;
    ScopedAvailableScreenArea& operator=(const ScopedAvailableScreenArea&) = delete;

private:
    std::optional<QRect> m_previous;
};

// `size` itself when it fits `room`, otherwise the largest size of its proportions that does.
QSize ShrinkToFit(QSize size, QSize room);

// A frame of `frameSize` centred on `anchor`, moved the least that puts it inside `area`. A frame
// larger than the area keeps its top-left corner, where the title bar is, inside it.
QRect PlaceFrame(QSize frameSize, const QRect& anchor, const QRect& area);

// Where a window the teacher only looks at opens: the frame, `margins` around the content, and the
// content, the picture's size or less in its proportions.
struct BesidePlacement {
    QRect frame;
    QSize content;
};

// A window of `content` size with `margins` around it, placed inside `area` where it hides neither
// `owner` nor, when the area has no room for it whole beside the owner, `keepClear` (the part of the
// owner the teacher works in, inside it). Whole beside the owner on the first side that has the room
// (right, left, below, above), else whole beside `keepClear`, else shrunk on the side that shows the
// most of it; nothing where no side leaves a useful picture.
std::optional<BesidePlacement> PlaceBeside(QSize content, QMargins margins, const QRect& owner,
                                           const QRect& keepClear, const QRect& area);

// The decorations the window manager puts around `window`: its own once it is framed, before that those
// of `like` (a framed window with the same decorations) or of any other framed window of the program,
// else an estimate of a title bar.
QMargins FrameMargins(const QWidget& window, const QWidget* like);

// The window's frame on the screen: its area grown by the decorations the window manager reports; its
// area alone until it is framed.
QRect FrameGeometry(const QWidget& window);

// Runs `fit` on the window once the window manager has framed it (before it is first exposed, after a
// show that is under way or still to come), when its decorations are known.
void WhenFramed(QWidget& window, std::function<void(QWidget&)> fit);

// Gives a top-level window the whole free part of its screen, decorations included; a window not shown
// yet is fitted again when it is first shown, as its decorations are only known then.
void FillAvailableArea(QWidget& window);

} // namespace qmk
