// Opening a document or program with the desktop's associated application.
#pragma once

#include <QString>

#include <functional>

namespace qmk {

// Opens the file with its associated program; false when nothing could be started.
bool ShellOpen(const QString& path);

using ShellOpener = std::function<bool(const QString& path)>;

// Replaces the opener (tests record the paths); returns the previous one. An empty opener restores
// the desktop's.
ShellOpener SetShellOpener(ShellOpener opener);

} // namespace qmk
