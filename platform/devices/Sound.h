// Short sound files played in the background, and whether the machine can play sound at all.
#pragma once

#include <filesystem>
#include <vector>

namespace qmk {

// Starts playing a WAV file and returns at once; a sound still playing is stopped first. Nothing
// happens, and nothing is reported, when the file is missing or there is no audio device or player.
// User-interface thread only.
void PlaySoundAsync(const std::filesystem::path& wavFile);

// True when a sound server answers for this user or the kernel lists a playback device.
bool AudioOutputAvailable();

// While alive, the files asked for are recorded here instead of played. For tests.
class ScopedSoundRecorder {
public:
    ScopedSoundRecorder();
    ~ScopedSoundRecorder();
    ScopedSoundRecorder(const ScopedSoundRecorder&) = delete;
    ScopedSoundRecorder& operator=(const ScopedSoundRecorder&) = delete;

    const std::vector<std::filesystem::path>& played() const { return m_played; }

private:
    friend void PlaySoundAsync(const std::filesystem::path& wavFile);

    std::vector<std::filesystem::path> m_played;
    ScopedSoundRecorder* m_previous;
};

} // namespace qmk
