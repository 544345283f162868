// The main window's command that enters an exam's answer key.
#pragma once

class QWidget;

namespace qmk {

// Asks before a stored key is replaced, then runs the two entry steps with the main window as owner.
void OnEnterAnswerKey(QWidget* mainWindow);

} // namespace qmk
