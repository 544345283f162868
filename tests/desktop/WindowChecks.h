// What the window manager must make of a window: framed inside the work area, kept above its owner.
#pragma once

#include "DesktopTest.h"
#include "EventLoopTurns.h"
#include "SanitizerSlowdown.h"
#include "WindowStates.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace desktop_checks {

// Long enough for a window manager's answer and the program's reply to it, sanitizers included.
inline constexpr auto kAnswer = std::chrono::milliseconds(5000) * kSanitizerSlowdown;

inline std::string Named(const QWidget& window)
{
    return window.windowTitle().toStdString();
}

// Returns once the program has handled its events and the window manager has handled what the program
// and the tests' clicks and keys asked of it so far; the program then handles what that brought.
inline void SettleWithWindowManager(X11Desktop& desktop)
{
    QApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    EXPECT_TRUE(desktop.SyncWithWindowManager(x11 ? x11->connection() : nullptr))
        << "the window manager did not answer";
    QApplication::processEvents();
}

// The window has the keyboard, for the window manager (_NET_ACTIVE_WINDOW) and for the program, once the
// window manager has handled everything asked of it so far.
inline void ExpectTheKeyboardIn(X11Desktop& desktop, const QWidget& window)
{
    SettleWithWindowManager(desktop);
    const X11Desktop::XWindow id = static_cast<X11Desktop::XWindow>(window.winId());
    const bool keyboard = RunEventsUntil([&] {
        return desktop.ActiveWindow() == id && QApplication::activeWindow() == &window;
    }, kAnswer);
    const QWidget* active = QApplication::activeWindow();
    EXPECT_TRUE(keyboard) << "the keyboard is not in " << Named(window) << " but in "
                          << (active ? Named(*active) : std::string("no window of the program"));
}

// Waits until the window manager has framed the window, lists it and has shown it.
inline std::optional<QRect> FrameOnceManaged(X11Desktop& desktop, const QWidget& window)
{
    const X11Desktop::XWindow id = static_cast<X11Desktop::XWindow>(window.winId());
    std::optional<QRect> frame;
    const bool managed = RunEventsUntil([&] {
        const std::vector<X11Desktop::XWindow> stacking = desktop.Stacking();
        frame = desktop.Frame(id);
        return frame && std::find(stacking.begin(), stacking.end(), id) != stacking.end() &&
               IsExposed(window);
    });
    return managed ? frame : std::nullopt;
}

// Once the window has settled: a window may be placed again as soon as it learns its frame.
inline void ExpectInsideTheWorkArea(X11Desktop& desktop, const QWidget& window)
{
    std::optional<QRect> frame = FrameOnceManaged(desktop, window);
    ASSERT_TRUE(frame) << Named(window) << " was never framed";
    const QRect area = desktop.WorkArea();
    const X11Desktop::XWindow id = static_cast<X11Desktop::XWindow>(window.winId());
    const bool inside = RunEventsUntil([&] {
        frame = desktop.Frame(id);
        return frame && area.contains(*frame);
    }, kAnswer);
    const QRect last = frame.value_or(QRect());
    EXPECT_TRUE(inside) << Named(window) << ": frame " << last.x() << "," << last.y() << " " << last.width() << "×"
                        << last.height() << " outside the work area " << area.width() << "×" << area.height();
}

// Whether a window stacked above `owner` covers the point.
inline bool CoveredAbove(X11Desktop& desktop, const QWidget& owner, QPoint at)
{
    const std::vector<X11Desktop::XWindow> stacking = desktop.Stacking();
    auto above = std::find(stacking.begin(), stacking.end(), static_cast<X11Desktop::XWindow>(owner.winId()));
    if (above != stacking.end())
        ++above;
    return std::any_of(above, stacking.end(), [&](X11Desktop::XWindow window) {
        const std::optional<QRect> frame = desktop.Frame(window);
        return frame && frame->contains(at);
    });
}

// A point on the owner's own background, beside its controls and under no window above it, on the screen.
inline std::optional<QPoint> BareSpotOf(X11Desktop& desktop, const QWidget& owner)
{
    const auto covered = [&](QPoint at) { return CoveredAbove(desktop, owner, at); };
    const int in = 3;
    for (const QPoint local : {QPoint(in, in), QPoint(owner.width() - in, in), QPoint(in, owner.height() - in),
                               QPoint(owner.width() - in, owner.height() - in)}) {
        const QPoint at = owner.mapToGlobal(local);
        if (!owner.childAt(local) && !covered(at))
            return at;
    }
    return std::nullopt;
}

// A point of the window's title bar, away from its buttons and under no window above it.
inline std::optional<QPoint> TitleBarSpotOf(X11Desktop& desktop, const QWidget& window)
{
    const QRect frame = *desktop.Frame(static_cast<X11Desktop::XWindow>(window.winId()));
    const int y = frame.top() + (window.mapToGlobal(QPoint(0, 0)).y() - frame.top()) / 2;
    for (int x = frame.left() + 40; x < frame.right() - 100; x += 20) {
        if (!CoveredAbove(desktop, window, {x, y}))
            return QPoint(x, y);
    }
    return std::nullopt;
}

// Above `owner` in the window manager's stacking order.
inline bool Above(X11Desktop& desktop, const QWidget& window, const QWidget& owner)
{
    const std::vector<X11Desktop::XWindow> stacking = desktop.Stacking();
    const auto at = [&](const QWidget& w) {
        return std::find(stacking.begin(), stacking.end(), static_cast<X11Desktop::XWindow>(w.winId()));
    };
    return at(window) != stacking.end() && at(owner) != stacking.end() && at(window) > at(owner);
}

// Where the keyboard is once a picture window is up: a picture that waits for keys takes it.
enum class Keyboard { StaysWithTheOwner, GoesToThePicture };

// The picture window names its owner to the window manager, lies inside the work area, leaves the
// owner's `keptClear` widget in sight when given, leaves the keyboard where `keyboard` says, and stays
// above the owner when the teacher clicks the owner beside it, or, where it covers part of the owner,
// the owner's title bar.
inline void ExpectOwnedAndAboveItsOwner(X11Desktop& desktop, const QWidget& window, QWidget& owner, Keyboard keyboard,
                                        const QWidget* keptClear = nullptr)
{
    ExpectInsideTheWorkArea(desktop, window);
    ASSERT_TRUE(FrameOnceManaged(desktop, owner)) << Named(owner) << " was never framed";
    EXPECT_EQ(desktop.TransientFor(static_cast<X11Desktop::XWindow>(window.winId())),
              static_cast<X11Desktop::XWindow>(owner.winId()))
        << Named(window) << " does not name " << Named(owner) << " as its owner";
    const QRect frame = *desktop.Frame(static_cast<X11Desktop::XWindow>(window.winId()));
    if (keptClear) {
        const QRect list(keptClear->mapToGlobal(QPoint(0, 0)), keptClear->size());
        EXPECT_FALSE(frame.intersects(list)) << Named(window) << " at " << frame.x() << "," << frame.y() << " "
                                             << frame.width() << "×" << frame.height()
                                             << " hides the list the teacher works in, at " << list.x() << ","
                                             << list.y() << " " << list.width() << "×" << list.height();
    }
    // The teacher's clicks come once the keyboard is where the window left it.
    ExpectTheKeyboardIn(desktop, keyboard == Keyboard::GoesToThePicture ? window : owner);
    if (keyboard == Keyboard::StaysWithTheOwner) {
        // ... and the picture takes the keyboard when the teacher clicks it.
        const std::optional<QPoint> pictureTitle = TitleBarSpotOf(desktop, window);
        ASSERT_TRUE(pictureTitle) << "the title bar of " << Named(window) << " is covered";
        desktop.Click(*pictureTitle);
        ExpectTheKeyboardIn(desktop, window);
    }
    const std::optional<QPoint> at = BareSpotOf(desktop, owner);
    ASSERT_TRUE(at) << "the picture windows cover every corner of " << Named(owner);
    desktop.Click(*at);
    SettleWithWindowManager(desktop); // the window manager has raised the owner's family for the click
    EXPECT_TRUE(RunEventsUntil([&] { return QApplication::activeWindow() == &owner; }, kAnswer))
        << "the click at " << at->x() << "," << at->y() << " did not reach " << Named(owner) << " beside "
        << Named(window);
    EXPECT_TRUE(RunEventsUntil([&] { return Above(desktop, window, owner); }, kAnswer))
        << Named(window) << " went under " << Named(owner) << " at a click on it";
    if (!frame.intersects(*desktop.Frame(static_cast<X11Desktop::XWindow>(owner.winId()))))
        return;
    const std::optional<QPoint> title = TitleBarSpotOf(desktop, owner);
    ASSERT_TRUE(title) << Named(window) << " covers the title bar of " << Named(owner);
    desktop.Click(*title);
    SettleWithWindowManager(desktop); // the window manager has raised the owner's family for the click
    EXPECT_TRUE(RunEventsUntil([&] { return Above(desktop, window, owner); }, kAnswer))
        << Named(window) << " went under " << Named(owner) << " at a click on its title bar";
}

// While `question` of `owner` is up: each of the owner's `pictures` above the owner and the question above
// each, with the keyboard in the question.
inline void ExpectAboveTheOwnerUnderItsQuestion(X11Desktop& desktop, const std::vector<const QWidget*>& pictures,
                                                const QWidget& owner, const QWidget& question)
{
    ASSERT_TRUE(FrameOnceManaged(desktop, question)) << Named(question) << " was never framed";
    ExpectTheKeyboardIn(desktop, question);
    for (const QWidget* picture : pictures) {
        EXPECT_TRUE(RunEventsUntil([&] { return Above(desktop, *picture, owner); }, kAnswer))
            << Named(*picture) << " went under " << Named(owner) << " while " << Named(question) << " is up";
        EXPECT_TRUE(Above(desktop, question, *picture)) << Named(*picture) << " hides " << Named(question);
    }
}

} // namespace desktop_checks
