// The handlers of the main window's commands, by command id.
#pragma once

#include <functional>
#include <map>

class QWidget;

namespace qmk {

// A handler runs one modal window; the main window is passed as the owner that the modal loop disables.
using CommandHandler = std::function<void(QWidget* mainWindow)>;
using CommandTable = std::map<int, CommandHandler>;

} // namespace qmk
