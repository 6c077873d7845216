/*
 * Turns rows of pitch, loudness and length into audio for the mixer. MakeSfxAudio asks the mixer
 * for its rate and channel count, has SynthesizeSfx compute the tone in memory and loads that
 * buffer; an empty buffer or a failed step leads to a generated sine instead. Nothing is kept
 * between calls.
 */
#include "audio/SfxSynth.h"

#include <SDL3_mixer/SDL_mixer.h>

#include <algorithm>
#include <cmath>

// Rows left out at the end would still compile, as zeros, and SynthesizeSfx gives no samples for a
// zero frequency or length.
const SfxDef SfxTable[SfxCount] = {
    {UiMove, 900, 0.16f, 45},       {UiConfirm, 1220, 0.24f, 70},   {UiBack, 680, 0.22f, 85},
    {PlayerFire, 1460, 0.20f, 45},  {PlayerBomb, 190, 0.45f, 180},  {PlayerHeal, 760, 0.24f, 130},
    {PlayerHit, 240, 0.32f, 90},    {PlayerDeath, 150, 0.48f, 260}, {EnemyDown, 420, 0.28f, 95},
    {ObstacleDown, 300, 0.26f, 90}, {Item, 1040, 0.24f, 110},
};

std::vector<float> SynthesizeSfx(const SfxDef& def, int32_t rate, int32_t channels)
{
    std::vector<float> samples;
    // A product of 999 or less holds no whole frame; 44100 Hz for 45 ms gives 1984 frames.
    if (rate <= 0 || def.frequencyHz <= 0 || def.durationMs <= 0 || int64_t(rate) * def.durationMs <= 999) {
        return samples;
    }
    const int64_t frames = int64_t(rate) * def.durationMs / 1000;
    const int32_t channelCount = channels > 0 ? channels : 1;
    const float amp = std::clamp(def.amplitude, 0.0f, 1.0f);
    // The attack and release keep both ends at 0, so a tone never clicks on or off.
    const int64_t attack = rate > 999 ? rate / 500 : 1;
    // At 44100 Hz the attack takes 88 frames and the release 275; the fallback to 1 keeps both
    // divisors above zero.
    const int64_t release = rate > 319 ? rate / 160 : 1;
    const float step = float(def.frequencyHz) * 6.2831855f;
    samples.resize(size_t(frames) * size_t(channelCount));
    for (int64_t i = 0; i < frames; ++i) {
        float env = 1.0f;
        if (i < attack) {
            env = std::min(float(i) / float(attack), 1.0f);
        }
        // The last frame gets exactly 0. Taking the minimum lets attack and release overlap in a
        // very short tone.
        if (i + release >= frames) {
            env = std::min(float(frames - 1 - i) / float(release), env);
        }
        if (!(env > 0.0f)) {
            env = 0.0f;
        }
        const float sample = env * (std::sin((float(i) * step) / float(rate)) * amp);
        std::fill_n(samples.begin() + i * channelCount, channelCount, sample);
    }
    return samples;
}

MIX_Audio* MakeSfxAudio(MIX_Mixer* mixer, const SfxDef& def)
{
    SDL_AudioSpec spec{};
    if (mixer && MIX_GetMixerFormat(mixer, &spec)) {
        const int32_t channels = spec.channels > 0 ? spec.channels : 1;
        const std::vector<float> samples = SynthesizeSfx(def, spec.freq, channels);
        if (!samples.empty()) {
            // The data is float whatever the mixer's sample format; only channels and rate follow
            // the mixer.
            const SDL_AudioSpec rawSpec{SDL_AUDIO_F32LE, channels, spec.freq};
            // The mixer keeps its own copy of the buffer.
            if (MIX_Audio* audio = MIX_LoadRawAudio(mixer, samples.data(), samples.size() * sizeof(float), &rawSpec)) {
                return audio;
            }
        }
    }
    return MIX_CreateSineWaveAudio(mixer, def.frequencyHz, def.amplitude, def.durationMs);
}
