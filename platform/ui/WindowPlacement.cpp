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

// No title bar or border is wider than this; margins beyond it are Qt's reading of a frame in change.
constexpr int kWidestDecoration = 200;

// The decorations around a window the window manager has framed; nothing before. Asked of the window
// system each time: the widget's own frame geometry can lag behind the window manager by a while.
std::optional<QMargins> KnownMarginsOf(const QWidget& window)
{
    if (!window.isVisible() || !window.windowHandle())
        return std::nullopt;
    const QMargins margins = window.windowHandle()->frameMargins();
    const bool plausible = std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) >= 0 &&
                           std::max({margins.left(), margins.top(), margins.right(), margins.bottom()}) <= kWidestDecoration;
    return plausible && !margins.isNull() ? std::optional(margins) : std::nullopt;
}

void Fill(QWidget& window)
{
    window.setGeometry(AvailableScreenArea(&window).marginsRemoved(FrameMargins(window, nullptr)));
}

// Runs a fit as the window is first exposed, and again at the next changes of its place or size until a
// fit has run with the decorations the window manager gave it: Qt learns them only some time after the
// window manager has framed the window. A few runs at most, so that a window manager that draws no
// decorations does not have the window fitted at every move.
class FitWhenFramed : public QObject {
public:
    FitWhenFramed(QWidget& window, std::function<void(QWidget&)> fit)
        : QObject(&window), m_window(window), m_fit(std::move(fit))
    {
        if (window.windowHandle())
            window.windowHandle()->installEventFilter(this);
        else
            window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle()) {
            m_window.windowHandle()->installEventFilter(this);
        } else if (watched == m_window.windowHandle() && m_window.windowHandle()->isExposed() &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::Move ||
                    event->type() == QEvent::Resize)) {
            if (KnownMarginsOf(m_window) || --m_runsLeft == 0) {
                watched->removeEventFilter(this);
                deleteLater();
            }
            m_fit(m_window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    std::function<void(QWidget&)> m_fit;
    int m_runsLeft = 8;
};

enum class Side { Right, Left, Below, Above };
constexpr Side kSides[] = {Side::Right, Side::Left, Side::Below, Side::Above};

// A picture shown smaller than this on either side is no use to look at.
constexpr int kSmallestUsefulPicture = 160;

// The part of `area` on one side of `avoided`; empty where `avoided` leaves nothing there.
QRect Strip(const QRect& area, const QRect& avoided, Side side)
{
    switch (side) {
    case Side::Right: return QRect(QPoint(avoided.right() + 1, area.top()), area.bottomRight()).intersected(area);
    case Side::Left: return QRect(area.topLeft(), QPoint(avoided.left() - 1, area.bottom())).intersected(area);
    case Side::Below: return QRect(QPoint(area.left(), avoided.bottom() + 1), area.bottomRight()).intersected(area);
    case Side::Above: return QRect(area.topLeft(), QPoint(area.right(), avoided.top() - 1)).intersected(area);
    }
    return {};
}

// A frame inside `strip` against the side of `avoided`, centred along it where the strip allows.
QRect AgainstSide(QSize frame, const QRect& avoided, Side side, const QRect& strip)
{
    QRect anchor;
    switch (side) {
    case Side::Right: anchor = QRect(avoided.right() + 1, avoided.top(), frame.width(), avoided.height()); break;
    case Side::Left: anchor = QRect(avoided.left() - frame.width(), avoided.top(), frame.width(), avoided.height()); break;
    case Side::Below: anchor = QRect(avoided.left(), avoided.bottom() + 1, avoided.width(), frame.height()); break;
    case Side::Above: anchor = QRect(avoided.left(), avoided.top() - frame.height(), avoided.width(), frame.height()); break;
    }
    return PlaceFrame(frame, anchor, strip);
}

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

std::optional<BesidePlacement> PlaceBeside(QSize content, QMargins margins, const QRect& owner,
                                           const QRect& keepClear, const QRect& area)
{
    std::optional<BesidePlacement> largest;
    for (const QRect& avoided : {owner, keepClear}) {
        if (avoided.isEmpty())
            continue;
        for (const Side side : kSides) {
            const QRect strip = Strip(area, avoided, side);
            const QSize room = strip.size().shrunkBy(margins);
            if (room.width() < 1 || room.height() < 1)
                continue;
            const QSize shown = ShrinkToFit(content, room);
            const BesidePlacement placed{AgainstSide(shown.grownBy(margins), avoided, side, strip), shown};
            if (shown == content)
                return placed;
            const auto pixels = [](QSize size) { return qint64(size.width()) * size.height(); };
            if (std::min(shown.width(), shown.height()) >= kSmallestUsefulPicture &&
                (!largest || pixels(shown) > pixels(largest->content)))
                largest = placed;
        }
    }
    return largest;
}

QRect FrameGeometry(const QWidget& window)
{
    return window.geometry().marginsAdded(KnownMarginsOf(window).value_or(QMargins()));
}

QMargins FrameMargins(const QWidget& window, const QWidget* like)
{
    if (const auto own = KnownMarginsOf(window))
        return *own;
    if (like) {
        if (const auto likes = KnownMarginsOf(*like->window()))
            return *likes;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (const auto others = KnownMarginsOf(*other))
            return *others;
    }
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

void WhenFramed(QWidget& window, std::function<void(QWidget&)> fit)
{
    new FitWhenFramed(window, std::move(fit));
}

void FillAvailableArea(QWidget& window)
{
    Fill(window);
    if (!window.isVisible())
        WhenFramed(window, Fill);
}

} // namespace qmk
