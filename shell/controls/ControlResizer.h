// Scales a maximizable window's listed controls in proportion to the screen while it is maximized.
#pragma once

#include "ControlScaling.h"

#include <QObject>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

// Each listed control (found by its id as objectName) is placed from the rectangle it had when the
// resizer was armed: scaled by screen size over window size while the window is maximized, unscaled
// otherwise. A window given the size its controls were laid out for is also scaled down into the room
// its client area has where that is smaller, as on a screen too small for the layout. Placing from the
// original rectangle every time keeps extra or missing resize events from making the controls drift.
class ControlResizer : public QObject
{
    Q_OBJECT

public:
    struct Control
    {
        int id;
        int extraBottom = 0; // added to the scaled bottom edge, for drop-down lists that need the room
    };

    // Watches `window`'s size changes; owned by the window.
    ControlResizer(QWidget* window, std::vector<Control> controls, std::optional<QSize> layoutSize = std::nullopt);

    // At the end of the window's set-up: takes the factors and each control's rectangle, and places the
    // controls for the window's size. Size changes before this move nothing.
    void Arm();

    // Places one listed control for the window's current state.
    void ResizeControl(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        Control control;
        std::optional<QRect> original; // taken by Arm(); none for a control not found then
    };

    QWidget* controlOf(int id) const;

    QWidget* m_window;
    std::optional<QSize> m_layoutSize;
    std::vector<Placement> m_placements;
    ScaleFactors m_factors;
    bool m_bReady = false;
};
