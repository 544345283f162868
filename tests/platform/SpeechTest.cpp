// Voice choice, pace and the request queue of the speech layer; the engine's voices synthesised to memory.
#include "Speech.h"

#include <espeak-ng/speak_lib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace qmk;

TEST(Speech, ChineseCharactersChooseTheChineseVoice)
{
    const struct {
        const char* text;
        const char* voice;
    } cases[] = {
        {"Tavrin，教师阅卷好帮手。", "cmn"},
        {"QMK，teachers' good helper for marking answer sheets。", "en"}, // CJK punctuation alone is not Chinese
        {"95分", "cmn"},
        {"张三", "cmn"},
        {"0101 95", "en"},
        {"", "en"},
        {"\xE5\xBC", "en"}, // a cut character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Speech::voiceFor(c.text), c.voice) << c.text;
}

TEST(Speech, RateScaleMapsOntoWordsPerMinute)
{
    const struct {
        int rate;
        int wordsPerMinute;
    } cases[] = {{0, 175}, {5, 303}, {-5, 101}, {10, 450}, {-10, 80}, {3, 243}, {99, 450}, {-99, 80}};
    for (const auto& c : cases)
        EXPECT_EQ(Speech::wordsPerMinute(c.rate), c.wordsPerMinute) << c.rate;
}

TEST(Speech, RequestsQueueInOrderWithVoiceAndPace)
{
    ScopedSpeechRecorder recorder;
    Speech voice;
    voice.setRate(20);
    EXPECT_EQ(voice.rate(), 10);
    voice.speakAsync("张三95分");
    voice.setRate(-5);
    voice.speakAsync("ready");
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "张三95分");
    EXPECT_EQ(requests[0].voice, "cmn");
    EXPECT_EQ(requests[0].wordsPerMinute, 450);
    EXPECT_EQ(requests[1].voice, "en");
    EXPECT_EQ(requests[1].wordsPerMinute, 101);
}

// Needs no audio device: it catches a missing voice package on the build machine.
TEST(Speech, EngineSynthesisesBothVoicesToMemory)
{
    ASSERT_GT(espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0), 0);
    static std::vector<short> samples;
    espeak_SetSynthCallback([](short* wave, int count, espeak_EVENT*) {
        if (wave)
            samples.insert(samples.end(), wave, wave + count);
        return 0;
    });
    for (const char* text : {"教师阅卷好帮手", "teachers' good helper"}) {
        samples.clear();
        const std::string voice(Speech::voiceFor(text));
        ASSERT_EQ(espeak_SetVoiceByName(voice.c_str()), EE_OK) << voice;
        ASSERT_EQ(espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr),
                  EE_OK);
        EXPECT_GT(samples.size(), 10000u) << voice; // well over half a second at 22 kHz
    }
    espeak_Terminate();
}
