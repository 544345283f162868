// Text-to-speech through espeak-ng, spoken by one worker thread so that no window waits for a voice.
#include "Speech.h"

#include "Sound.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qmk {
namespace {

constexpr int kNormalWordsPerMinute = 175; // the engine's own default pace
constexpr int kMinWordsPerMinute = 80;
constexpr int kMaxWordsPerMinute = 450;
constexpr int kMinRate = -10;
constexpr int kMaxRate = 10;

// Guards the active recorder, which tests install while windows may be speaking.
std::mutex& RecorderMutex()
{
    static std::mutex mutex;
    return mutex;
}

ScopedSpeechRecorder*& ActiveRecorder()
{
    static ScopedSpeechRecorder* recorder = nullptr;
    return recorder;
}

// The process's one engine. espeak-ng keeps global state, so a single worker owns it: it initialises
// the library, then speaks request after request in synchronous playback, setting voice and pace for
// each, which keeps a voice change from reaching text that was queued before it.
class SpeechEngine {
public:
    static SpeechEngine& instance()
    {
        static SpeechEngine engine;
        return engine;
    }

    void enqueue(SpeechRequest request)
    {
        std::lock_guard lock(m_mutex);
        if (m_unavailable)
            return;
        if (!m_worker.joinable()) {
            // Without a device the library would only print the sound system's complaints.
            if (!AudioOutputAvailable()) {
                m_unavailable = true;
                return;
            }
            m_worker = std::thread([this] { run(); });
        }
        m_queue.push_back(std::move(request));
        m_wake.notify_one();
    }

    ~SpeechEngine()
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.clear();
            s_stopping = true;
        }
        m_wake.notify_one();
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    SpeechEngine() = default;

    // Returning 1 makes the library stop the utterance at hand, which shortens shutdown.
    static int onSynth(short*, int, espeak_EVENT*) { return s_stopping ? 1 : 0; }

    void run()
    {
        const bool ready = espeak_Initialize(AUDIO_OUTPUT_SYNCH_PLAYBACK, 0, nullptr, 0) > 0;
        if (ready)
            espeak_SetSynthCallback(&SpeechEngine::onSynth);
        std::string voice;
        for (;;) {
            SpeechRequest request;
            {
                std::unique_lock lock(m_mutex);
                if (!ready) {
                    m_unavailable = true;
                    m_queue.clear();
                    return;
                }
                m_wake.wait(lock, [this] { return s_stopping || !m_queue.empty(); });
                if (s_stopping)
                    break;
                request = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (request.voice != voice && espeak_SetVoiceByName(request.voice.c_str()) == EE_OK)
                voice = request.voice;
            espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);
            espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                         nullptr, nullptr);
        }
        espeak_Terminate();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<SpeechRequest> m_queue;
    std::thread m_worker;
    bool m_unavailable = false;
    static inline std::atomic<bool> s_stopping = false;
};

// Decodes the UTF-8 character at `i` and moves past it; malformed bytes count as one character each.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || i + length > text.size()) {
        ++i;
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

bool IsHanCharacter(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x3134F);
}

} // namespace

void Speech::setRate(int rate)
{
    m_rate = std::clamp(rate, kMinRate, kMaxRate);
}

void Speech::speakAsync(std::string_view text) const
{
    SpeechRequest request{std::string(text), std::string(voiceFor(text)), wordsPerMinute(m_rate)};
    {
        std::lock_guard lock(RecorderMutex());
        if (ScopedSpeechRecorder* recorder = ActiveRecorder()) {
            recorder->m_requests.push_back(std::move(request));
            return;
        }
    }
    if (!request.text.empty())
        SpeechEngine::instance().enqueue(std::move(request));
}

int Speech::wordsPerMinute(int rate)
{
    const double pace = kNormalWordsPerMinute * std::pow(3.0, std::clamp(rate, kMinRate, kMaxRate) / 10.0);
    return std::clamp(static_cast<int>(std::lround(pace)), kMinWordsPerMinute, kMaxWordsPerMinute);
}

std::string_view Speech::voiceFor(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (IsHanCharacter(NextCodePoint(text, i)))
            return "cmn";
    }
    return "en";
}

ScopedSpeechRecorder::ScopedSpeechRecorder()
{
    std::lock_guard lock(RecorderMutex());
    m_previous = ActiveRecorder();
    ActiveRecorder() = this;
}

ScopedSpeechRecorder::~ScopedSpeechRecorder()
{
    std::lock_guard lock(RecorderMutex());
    ActiveRecorder() = m_previous;
}

std::vector<SpeechRequest> ScopedSpeechRecorder::requests() const
{
    std::lock_guard lock(RecorderMutex());
    return m_requests;
}

std::vector<std::string> ScopedSpeechRecorder::texts() const
{
    std::vector<std::string> texts;
    for (const SpeechRequest& request : requests())
        texts.push_back(request.text);
    return texts;
}

} // namespace qmk
