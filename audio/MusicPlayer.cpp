#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "audio/AudioRuntime.h"

const MusicPattern* MusicPlayer::FindPattern(const std::string& name) const
{
    for (const MusicPattern& pattern : patterns) {
        if (pattern.PatternName == name) {
            return &pattern;
        }
    }
    return nullptr;
}

float MusicPlayer::Gain() const
{
    return volumeSource ? std::clamp(float(*volumeSource) / 100.0f, 0.0f, 1.0f) : 0.0f;
}

bool MusicPlayer::ApplyGain() const
{
    return !track || MIX_SetTrackGain(track, Gain());
}

void MusicPlayer::SelectPattern(const std::string& name)
{
    pendingPattern = FindPattern(name);
    if (!pendingPattern) {
        throw std::runtime_error("Requested music pattern could not be found: " + name);
    }
}

bool MusicPlayer::PlayMusicPattern(const MusicPattern* pattern, int32_t fadeInMs)
{
    if (!pattern || !track) {
        return false;
    }
    if (!MIX_SetTrackAudio(track, pattern->audio)) {
        return false;
    }
    const SDL_PropertiesID options = SDL_CreateProperties();
    if (!options) {
        return false;
    }
    SDL_SetNumberProperty(options, MIX_PROP_PLAY_LOOPS_NUMBER, -1);
    if (fadeInMs > 0) {
        SDL_SetNumberProperty(options, MIX_PROP_PLAY_FADE_IN_MILLISECONDS_NUMBER, fadeInMs);
    }
    const bool started = MIX_PlayTrack(track, options);
    SDL_DestroyProperties(options);
    if (!started) {
        return false;
    }
    const Sint64 frames = MIX_GetAudioDuration(pattern->audio);
    durationMs = frames > 0 ? int32_t(std::min<Sint64>(MIX_AudioFramesToMS(pattern->audio, frames), INT32_MAX))
                            : INT32_MAX;
    currentName = pattern->PatternName;
    nextName = pattern->NextPatternName;
    lastPositionFrames = -1;
    return true;
}
