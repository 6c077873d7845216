/*
 * Scales a track's samples in a mixer callback, which moves the gain toward an atomically shared
 * target and keeps its progress between calls.
 */
#include "audio/MusicGain.h"

#include <algorithm>

namespace {

// Runs on the mixer's thread, inside its lock, for each piece of the track's mix.
void SDLCALL RampMusicGain(void* userdata, MIX_Track*, const SDL_AudioSpec* spec, float* pcm, int samples)
{
    MusicGain& gain = *static_cast<MusicGain*>(userdata);
    const float target = gain.target.load();
    if (gain.jump.exchange(false)) {
        gain.now = target;
    }
    const int channels = std::max(spec->channels, 1);
    // Gain change per frame: at 48000 Hz, 1000 / (8 * 48000) = 1/384, so 0 to 1 takes 384 frames.
    const float step = 1000.0f / (GainRampMs * float(std::max(spec->freq, 1)));
    float now = gain.now;
    for (int i = 0; i + channels <= samples; i += channels) {
        if (now != target) {
            // The clamp lands exactly on the target, so the gain never swings around it.
            now = now < target ? std::min(now + step, target) : std::max(now - step, target);
        }
        for (int c = 0; c < channels; ++c) {
            pcm[i + c] *= now;
        }
    }
    gain.now = now;
}

} // namespace

bool AttachMusicGain(MIX_Track* track, MusicGain& gain)
{
    // Stored before the callback is set, so its first run already sees it.
    gain.jump.store(true);
    return MIX_SetTrackCookedCallback(track, RampMusicGain, &gain);
}
