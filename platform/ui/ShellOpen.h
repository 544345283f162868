// Opening a document or an address with the desktop's program for it.
#pragma once

#include <QString>

#include <functional>

namespace qmk {

// Opens the file or address with the desktop's program for it, through xdg-open. `cannotOpen` runs on
// this thread when nothing opens it: xdg-open cannot be started, or it ends saying that it found no
// program for the file (as on a machine without a browser), which it may say after this has returned.
void ShellOpen(const QString& path, std::function<void()> cannotOpen = {});

// Stands in for the desktop (tests record the paths): returns whether the path was opened.
using ShellOpener = std::function<bool(const QString& path)>;

// Replaces the opener; returns the previous one. An empty opener restores the desktop's.
ShellOpener SetShellOpener(ShellOpener opener);

} // namespace qmk
