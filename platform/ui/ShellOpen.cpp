// Opening a document or program with the desktop's associated application.
#include "ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace qmk {
namespace {

ShellOpener& Opener()
{
    static ShellOpener opener;
    return opener;
}

} // namespace

bool ShellOpen(const QString& path)
{
    if (Opener())
        return Opener()(path);
    const bool isUrl = path.contains(QStringLiteral("://"));
    return QDesktopServices::openUrl(isUrl ? QUrl(path) : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

ShellOpener SetShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

} // namespace qmk
