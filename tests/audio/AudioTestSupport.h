#pragma once
// Audio fixtures: a started runtime on SDL's dummy or disk driver, captured log lines, patterns
// made of plain sine waves whose loudness is easy to read back.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "audio/Audio.h"
#include "audio/AudioRuntime.h"
#include "audio/MusicPatterns.h"
#include "audio/MusicUpdate.h"
#include "music/OggWriter.h"
#include "support/CapturedLog.h"

// The audio driver for one fixture, as hints over the environment (SDL reads its own copy): set
// before SDL's audio starts, reset afterwards.
class AudioDriverChoice {
public:
    explicit AudioDriverChoice(const char* driver, const char* dummyTimescale = nullptr)
    {
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, driver, SDL_HINT_OVERRIDE);
        if (dummyTimescale) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIO_DUMMY_TIMESCALE, dummyTimescale, SDL_HINT_OVERRIDE);
        }
    }
    ~AudioDriverChoice()
    {
        SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
        SDL_ResetHint(SDL_HINT_AUDIO_DUMMY_TIMESCALE);
    }
};

// A runtime started by InitAudio on the chosen driver, shut down at the end without a fade.
class StartedAudio : public testing::Test {
protected:
    explicit StartedAudio(const char* driver = "dummy", const char* dummyTimescale = nullptr)
        : driver_(driver, dummyTimescale)
    {
    }
    void SetUp() override { ASSERT_TRUE(InitAudio(game, audio)) << SDL_GetError(); }
    void TearDown() override { ShutdownAudio(audio, false); }

    // Replaces the loaded patterns with endless sine waves of these names, each its own successor.
    void UseSinePatterns(std::initializer_list<const char*> names, float amplitude = 0.8f, int64_t ms = 400)
    {
        ReleaseMusicPatterns(audio.musicPlayer);
        int hz = 220;
        for (const char* name : names) {
            MusicPattern pattern;
            pattern.PatternName = name;
            pattern.NextPatternName = name;
            pattern.audio = MIX_CreateSineWaveAudio(audio.mixer, hz, amplitude, ms);
            ASSERT_NE(pattern.audio, nullptr) << SDL_GetError();
            audio.musicPlayer.patterns.push_back(pattern);
            hz += 110;
        }
    }
    // Sets all six roles at once.
    void SetRoles(const char* menu, const char* play, const char* water, const char* gameOver, const char* invincible,
                  const char* dual)
    {
        audio.MenuPattern = menu;
        audio.GameplayPattern = play;
        audio.WaterPattern = water;
        audio.GameOverPattern = gameOver;
        audio.InvincibilityPattern = invincible;
        audio.DualWeaponPattern = dual;
    }
    // Updates every millisecond until the condition holds or the time is up; true when it held.
    template <typename Condition>
    bool UpdateUntil(Condition condition, uint64_t timeoutMs)
    {
        const uint64_t start = SDL_GetTicks();
        while (SDL_GetTicks() - start < timeoutMs) {
            UpdateMusic(game, audio);
            if (condition()) {
                return true;
            }
            SDL_Delay(1);
        }
        return false;
    }
    void Updates(uint64_t ms)
    {
        UpdateUntil([] { return false; }, ms);
    }

    AudioDriverChoice driver_;
    Game game;
    AudioRuntime audio;
};

// Loudest magnitude of the samples [from, from + count), in the samples' own scale; cut at the end.
template <typename Sample>
float Peak(const std::vector<Sample>& s, size_t from, size_t count)
{
    float peak = 0.0f;
    for (size_t i = from; i < from + count && i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(float(s[i])));
    }
    return peak;
}

// The silent frames at the start of `frames` frames and, of the rest, at their end, by
// `silent(frame)`.
template <typename Silent>
void SilentEnds(size_t frames, Silent silent, size_t& head, size_t& tail)
{
    head = 0;
    tail = 0;
    while (head < frames && silent(head)) {
        ++head;
    }
    while (tail < frames - head && silent(frames - 1 - tail)) {
        ++tail;
    }
}

// The shipped data beside the test programs.
inline std::filesystem::path ProgramFolder()
{
    const char* base = SDL_GetBasePath();
    return base ? std::filesystem::path(base) : std::filesystem::path();
}

// A file beside the test programs decoded to interleaved stereo floats at 44100 Hz, or empty when
// it cannot be decoded. Needs MIX_Init.
inline std::vector<float> DecodeShippedFile(const std::string& relativePath)
{
    std::vector<float> samples;
    const std::string path = (ProgramFolder() / relativePath).string();
    MIX_AudioDecoder* decoder = MIX_CreateAudioDecoder(path.c_str(), 0);
    if (!decoder) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return samples;
    }
    const SDL_AudioSpec spec{SDL_AUDIO_F32, 2, 44100};
    float buffer[4096];
    for (;;) {
        const int bytes = MIX_DecodeAudio(decoder, buffer, int(sizeof(buffer)), &spec);
        if (bytes <= 0) {
            break;
        }
        samples.insert(samples.end(), buffer, buffer + bytes / int(sizeof(float)));
    }
    MIX_DestroyAudioDecoder(decoder);
    return samples;
}

// Half a second of a quiet tone, the same in each of `channels` channels, written as an OGG file.
inline bool WriteToneOgg(const std::filesystem::path& path, int channels)
{
    constexpr int Rate = 44100;
    std::vector<float> samples(size_t(Rate / 2) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * std::sin(0.05f * float(i / size_t(channels)));
    }
    return WriteOggVorbis(path.string(), samples, Rate, channels, 0.3f);
}
