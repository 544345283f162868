// Where top-level windows open: whole, inside the part of the screen that panels leave free.
#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qmk {
namespace {

std::optional<QRect>& AreaOverride()
{
    static std::optional<QRect> area;
    return area;
}

QMargins MarginsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void Fill(QWidget& window)
{
    window.setGeometry(AvailableScreenArea(&window).marginsRemoved(FrameMargins(window, nullptr)));
}

// The window manager's decorations are known once it has framed the window, which it does before the
// window is first exposed: the window is fitted once more then, with the real margins.
class RefitWhenFramed : public QObject {
public:
    explicit RefitWhenFramed(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle()) {
            m_window.windowHandle()->installEventFilter(this);
        } else if (watched == m_window.windowHandle() && event->type() == QEvent::Expose &&
                   m_window.windowHandle()->isExposed()) {
            Fill(m_window);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
};

} // namespace

QRect AvailableScreenArea(const QWidget* window)
{
    if (AreaOverride())
        return *AreaOverride();
    const QScreen* screen = window && window->screen() ? window->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

ScopedAvailableScreenArea::ScopedAvailableScreenArea(QRect area) : m_previous(AreaOverride())
{
    AreaOverride() = area;
}

ScopedAvailableScreenArea::~ScopedAvailableScreenArea()
{
    AreaOverride() = m_previous;
}

QSize ShrinkToFit(QSize size, QSize room)
{
    if (size.width() <= room.width() && size.height() <= room.height())
        return size;
    return size.scaled(room.expandedTo({1, 1}), Qt::KeepAspectRatio).expandedTo({1, 1});
}

QRect PlaceFrame(QSize frameSize, const QRect& anchor, const QRect& area)
{
    QRect frame(QPoint(0, 0), frameSize);
    frame.moveCenter(anchor.center());
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

QMargins FrameMargins(const QWidget& window, const QWidget* like)
{
    if (window.isVisible())
        return MarginsOf(window);
    if (like && like->window()->isVisible())
        return MarginsOf(*like->window());
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

void FillAvailableArea(QWidget& window)
{
    Fill(window);
    if (!window.isVisible())
        new RefitWhenFramed(window);
}

} // namespace qmk
