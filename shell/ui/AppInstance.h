// Start of the user interface: the main window, the program's icon and the program-wide key hook.
#pragma once

#include "CommandTable.h"

#include <memory>

class CMainFrame;

namespace qmk {

// Creates and shows the main window with the given commands; the About command is the
// application's own and is added here.
std::unique_ptr<CMainFrame> InitInstance(CommandTable commands);

} // namespace qmk
