#pragma once
// The music's gain as the mixer's thread applies it, frame by frame: a change of the volume or of
// the MUSIC switch moves there over a few milliseconds, where a change in one frame would click.
#include <SDL3_mixer/SDL_mixer.h>

#include <atomic>

// A change of the gain from 0 to 1 takes this long; smaller changes take their share of it.
inline constexpr float GainRampMs = 8.0f;

struct MusicGain {
    std::atomic<float> target{0.0f}; // set by the main thread
    std::atomic<bool> jump{true};    // the next frame mixed starts at the target: the track was silent
    float now = 0.0f;                // the mixer's thread only
};

// Applies the gain to everything the track mixes (its cooked callback, after the mixer's own
// gain and fades); false when the callback cannot be set.
bool AttachMusicGain(MIX_Track* track, MusicGain& gain);
