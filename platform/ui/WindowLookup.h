// Finding a top-level window by its exact caption (user-interface thread only).
#pragma once

#include <QString>

class QWidget;

namespace qmk {

// The visible top-level window whose title is exactly `title`, or null.
QWidget* FindTopLevelWindow(const QString& title);

} // namespace qmk
