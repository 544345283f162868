// Plays WAV files through the desktop's command-line player, the way the sound server expects.
#include "Sound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <system_error>

namespace qmk {
namespace fs = std::filesystem;

namespace {

ScopedSoundRecorder*& ActiveRecorder()
{
    static ScopedSoundRecorder* recorder = nullptr;
    return recorder;
}

bool SoundServerRunning()
{
    if (std::getenv("PULSE_SERVER"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && fs::exists(fs::path(runtime) / "pulse" / "native", error);
}

// The kernel names playback devices /dev/snd/pcmC<card>D<device>p.
bool KernelPlaybackDevice()
{
    std::error_code error;
    for (fs::directory_iterator it("/dev/snd", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p'))
            return true;
    }
    return false;
}

// The player for the audio output at hand: the sound server's own client first, plain ALSA otherwise.
QString PlayerProgram()
{
    if (SoundServerRunning()) {
        const QString paplay = QStandardPaths::findExecutable(QStringLiteral("paplay"));
        if (!paplay.isEmpty())
            return paplay;
    }
    if (KernelPlaybackDevice())
        return QStandardPaths::findExecutable(QStringLiteral("aplay"));
    return {};
}

// Only one sound plays at a time, as with the classic asynchronous sound call. The player belongs to
// the application object, so it goes away with it.
QPointer<QProcess>& CurrentPlayer()
{
    static QPointer<QProcess> player;
    return player;
}

} // namespace

bool AudioOutputAvailable()
{
    return SoundServerRunning() || KernelPlaybackDevice();
}

void PlaySoundAsync(const fs::path& wavFile)
{
    if (ScopedSoundRecorder* recorder = ActiveRecorder()) {
        recorder->m_played.push_back(wavFile);
        return;
    }
    std::error_code error;
    if (!fs::is_regular_file(wavFile, error))
        return;
    const QString program = PlayerProgram();
    if (program.isEmpty())
        return;
    QPointer<QProcess>& player = CurrentPlayer();
    if (player) {
        player->kill();
        player->waitForFinished(100);
        player->deleteLater();
    }
    player = new QProcess(QCoreApplication::instance());
    player->setStandardOutputFile(QProcess::nullDevice());
    player->setStandardErrorFile(QProcess::nullDevice());
    player->start(program, {QString::fromStdString(fs::absolute(wavFile, error).string())});
}

ScopedSoundRecorder::ScopedSoundRecorder() : m_previous(ActiveRecorder())
{
    ActiveRecorder() = this;
}

ScopedSoundRecorder::~ScopedSoundRecorder()
{
    ActiveRecorder() = m_previous;
}

} // namespace qmk
