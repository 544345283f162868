// Every top-level window of the program whole inside the part of the screen that panels leave free.
#pragma once

class QWidget;

namespace qmk {

// From now on every window the program shows (a dialog, a message box, a picture window) is made
// smaller where it is larger than its screen's free area and can be, as it is shown, and moved the
// least that puts its frame inside that area once the window manager has framed it and its decorations
// are known.
// A maximized or full-screen window is the window manager's, as are menus and tool tips. Once is enough;
// later calls change nothing.
void KeepWindowsInsideFreeArea();

// Fits one shown top-level window now.
void FitInsideFreeArea(QWidget& window);

} // namespace qmk
