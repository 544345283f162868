// Scales a maximizable window's listed controls in proportion to the screen while it is maximized.
#include "ControlResizer.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// Every control starts with no original rectangle. The filter is installed at once, but
// eventFilter ignores sizes until Arm has set m_bReady. Parenting the resizer to the window ties
// its lifetime to the window.
ControlResizer::ControlResizer(QWidget* window, std::vector<Control> controls, std::optional<QSize> layoutSize)
    : QObject(window)
    , m_window(window)
    , m_layoutSize(layoutSize)
{
    for (const Control& control : controls)
        m_placements.push_back({control, std::nullopt});
    window->installEventFilter(this);
}

QWidget* ControlResizer::controlOf(int id) const
{
    // A control is found by an objectName equal to its decimal id, searched among all the window's
    // descendants.
    return m_window->findChild<QWidget*>(QString::number(id));
}

void ControlResizer::Arm()
{
    // The factors are screen size over the window's frame size. For example, a 1920×1080 screen
    // and an 800×600 frame give 2.4 and 1.8.
    m_factors = scaleFactorsFor(m_window->screen()->geometry().size(), m_window->frameGeometry().size());
    for (Placement& placement : m_placements)
        if (const QWidget* control = controlOf(placement.control.id))
            placement.original = control->geometry();
    // Ready is set before the first pass, so later resize events place the controls from the
    // rectangles just taken.
    m_bReady = true;
    for (const Placement& placement : m_placements)
        ResizeControl(placement.control.id);
}

void ControlResizer::ResizeControl(int id)
{
    const auto placement = std::find_if(m_placements.begin(), m_placements.end(),
                                        [id](const Placement& p) { return p.control.id == id; });
    QWidget* control = controlOf(id);
    if (placement == m_placements.end() || !control || !placement->original)
        return;
    const QWidget* client = control->parentWidget();
    const ScaleFactors shrink =
        m_layoutSize && client ? shrinkFactorsFor(client->size(), *m_layoutSize) : ScaleFactors{};
    // Maximizing wins over shrinking. Otherwise the control shrinks only if some axis has less
    // room than the layout, and it returns to its original rectangle when there is room again.
    if (m_window->isMaximized())
        control->setGeometry(scaleRect(*placement->original, m_factors, placement->control.extraBottom));
    else if (shrink.fx < 1.0f || shrink.fy < 1.0f)
        control->setGeometry(scaleRect(*placement->original, shrink, placement->control.extraBottom));
    else
        control->setGeometry(*placement->original);
}

bool ControlResizer::eventFilter(QObject* watched, QEvent* event)
{
    const bool sizeChange = event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange;
    if (watched == m_window && sizeChange && m_bReady) {
        for (const Placement& placement : m_placements)
            ResizeControl(placement.control.id);
        // One repaint after all controls have been moved.
        m_window->update();
    }
    return QObject::eventFilter(watched, event);
}
