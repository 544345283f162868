// Every top-level window of the program whole inside the part of the screen that panels leave free.
#include "WindowsInsideFreeArea.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qmk {
namespace {

QMargins MarginsOf(const QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return FrameMargins(window, owner);
}

void ShrinkInsideFreeArea(QWidget& window)
{
    const QRect area = AvailableScreenArea(&window);
    const QSize room = area.size().shrunkBy(MarginsOf(window));
    if (!area.isEmpty() && (window.width() > room.width() || window.height() > room.height()))
        window.resize(window.size().boundedTo(room)); // no smaller than the window's minimum size
}

bool KeptInside(const QWidget& widget)
{
    if (!widget.isWindow() || widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Sees every window of the application as it is shown.
class FreeAreaKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto& window = static_cast<QWidget&>(*watched);
            // Where a window opens is only known once the window manager has framed it (a dialog is
            // centred on its owner after this event); a window too large for the area is made smaller now.
            if (KeptInside(window)) {
                ShrinkInsideFreeArea(window);
                WhenFramed(window, FitInsideFreeArea);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepWindowsInsideFreeArea()
{
    static QPointer<FreeAreaKeeper> keeper;
    if (!keeper) {
        keeper = new FreeAreaKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
}

// The window is where the window system last reported it: the widget learns that place only as it
// handles the report, and until then may still give the frame's place it asked for as its own.
void FitInsideFreeArea(QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!KeptInside(window) || !handle)
        return;
    const QRect area = AvailableScreenArea(&window);
    if (area.isEmpty())
        return;
    ShrinkInsideFreeArea(window);
    const QRect frame = QRect(handle->position(), window.size()).marginsAdded(MarginsOf(window));
    const QPoint inside = PlaceFrame(frame.size(), frame, area).topLeft();
    if (inside != frame.topLeft())
        window.move(inside);
}

} // namespace qmk
