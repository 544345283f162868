// Qt's own texts (standard buttons, file choosers) in Chinese, whatever the desktop's language.
#pragma once

class QCoreApplication;

namespace qmk {

// Loads Qt's Simplified Chinese translation from the system's Qt translations folder and installs it
// in the application, which owns it. False, with Qt's English texts left in place, when it is missing.
bool InstallQtChineseTranslation(QCoreApplication& application);

} // namespace qmk
