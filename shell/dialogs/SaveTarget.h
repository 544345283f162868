// Choosing the file a report or template is saved to: the extension completed, a replacement confirmed.
#pragma once

#include <QString>

class QWidget;

namespace qmk {

// `chosen` with `extension` (".xlsx", ".csv", ".tpl") appended, unless it already ends in it in any case.
QString WithExtension(const QString& chosen, const QString& extension);

// The save chooser starting at `initialPath`; the extension is appended when the chosen name lacks it, and
// when that file exists the user is asked whether to replace it, naming it. Empty when the user cancels
// the chooser or declines the replacement.
QString ChooseSaveTarget(QWidget* parent, const QString& initialPath, const QString& filter, const QString& extension);

} // namespace qmk
