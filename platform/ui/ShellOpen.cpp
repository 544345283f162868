// Opening a document or an address with the desktop's program for it.
#include "ShellOpen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace qmk {
namespace {

ShellOpener& Opener()
{
    static ShellOpener opener;
    return opener;
}

// xdg-open hands the path to the desktop's program for it and ends with 0, or ends at once with
// another status when it finds none. It may run as long as the program it started, so it is never
// waited for: its end is heard whenever it comes. Stopped as the application closes, it has found a
// program and the teacher is told nothing.
void OpenThroughXdgOpen(const QString& target, const std::function<void()>& cannotOpen)
{
    auto* opening = new QProcess(QCoreApplication::instance());
    opening->setStandardOutputFile(QProcess::nullDevice());
    opening->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opening, &QProcess::finished, opening,
                     [opening, cannotOpen](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && exitCode != 0 && cannotOpen)
                             cannotOpen();
                         opening->deleteLater();
                     });
    QObject::connect(opening, &QProcess::errorOccurred, opening, [opening, cannotOpen](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (cannotOpen)
            cannotOpen();
        opening->deleteLater();
    });
    opening->start(QStringLiteral("xdg-open"), {target});
}

} // namespace

void ShellOpen(const QString& path, std::function<void()> cannotOpen)
{
    if (Opener()) {
        if (!Opener()(path) && cannotOpen)
            cannotOpen();
        return;
    }
    const bool isUrl = path.contains(QStringLiteral("://"));
    OpenThroughXdgOpen(isUrl ? path : QFileInfo(path).absoluteFilePath(), cannotOpen);
}

ShellOpener SetShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

} // namespace qmk
