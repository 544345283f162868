// Text-to-speech for the grading windows: queued requests spoken one after another off the UI thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// One request as the engine receives it.
struct SpeechRequest {
    std::string text;   // UTF-8
    std::string voice;  // engine voice name
    int wordsPerMinute;
};

// A window's voice. Every instance feeds the one engine of the process, whose worker speaks the
// requests in order; speakAsync returns at once. Where there is no audio device or the engine cannot
// start, requests are dropped without a word: the windows work the same without speech.
class Speech {
public:
    // The classic rate scale, -10 (slowest) .. 10 (fastest), 0 the engine's normal pace.
    void setRate(int rate);
    int rate() const { return m_rate; }

    void speakAsync(std::string_view text) const;

    // Each rate step changes the pace by a tenth of a tripling, so -10 is a third and 10 three times
    // the normal pace, kept within what the engine can render.
    static int wordsPerMinute(int rate);
    // "cmn" for text with Chinese characters in it, "en" otherwise.
    static std::string_view voiceFor(std::string_view text);

private:
    int m_rate = 0;
};

// While alive, requests are recorded here instead of spoken. For tests.
class ScopedSpeechRecorder {
public:
    ScopedSpeechRecorder();
    ~ScopedSpeechRecorder();
    ScopedSpeechRecorder(const ScopedSpeechRecorder&) = delete;
    ScopedSpeechRecorder& operator=(const ScopedSpeechRecorder&) = delete;

    std::vector<SpeechRequest> requests() const;
    std::vector<std::string> texts() const;

private:
    friend class Speech;

    std::vector<SpeechRequest> m_requests;
    ScopedSpeechRecorder* m_previous;
};

} // namespace qmk
