#include "audio/AudioVolume.h"

#include <algorithm>

#include "app/Game.h"

float PercentToGain(int32_t percent)
{
    return float(std::clamp(percent, 0, 100)) / 100.0f;
}

int32_t MixVolume(int32_t master, int32_t channel)
{
    // Wide enough that no pair of values overflows; within 32 bits the result is the same.
    return int32_t(std::clamp<int64_t>(int64_t(master) * channel / 100, 0, 100));
}

int32_t EffectiveMusicVolume(const Game& game)
{
    const AudioSettings& s = game.audioSettings;
    return s.MusicEnabled ? MixVolume(s.MasterVolume, s.MusicVolume) : 0;
}

int32_t EffectiveSfxVolume(const Game& game)
{
    const AudioSettings& s = game.audioSettings;
    return s.SfxEnabled ? MixVolume(s.MasterVolume, s.SfxVolume) : 0;
}
