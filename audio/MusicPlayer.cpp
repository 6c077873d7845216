#include "audio/MusicPlayer.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// Runs on the mixer's thread, inside its lock, when the track's pass ends (or the track is stopped).
void SDLCALL JoinNextPattern(void* userdata, MIX_Track* track)
{
    MusicJoin& join = *static_cast<MusicJoin*>(userdata);
    const MusicPattern* ended = join.playing.load();
    const MusicPattern* next = join.next.load();
    if (!ended || !next || !next->audio) {
        return;
    }
    // Only a pass that played to the end of its audio is followed: a track stopped on purpose stays
    // stopped, and a pass that played nothing would be joined again at once, for ever.
    const Sint64 position = MIX_GetTrackPlaybackPosition(track);
    if (position <= 0 || position < ended->frames) {
        return;
    }
    if (next != ended && !MIX_SetTrackAudio(track, next->audio)) {
        return;
    }
    // Restarted here, the track goes on in this same mix: no frame between the two passes.
    if (!MIX_PlayTrack(track, 0)) {
        return;
    }
    join.playing.store(next);
    if (next != ended) {
        join.switches.fetch_add(1);
    }
}

// Each pass plays once; the loop is made by the join.
bool PlayOnce(MIX_Track* track, int32_t fadeInMs)
{
    if (fadeInMs <= 0) {
        return MIX_PlayTrack(track, 0);
    }
    const SDL_PropertiesID options = SDL_CreateProperties();
    if (!options) {
        return false;
    }
    SDL_SetNumberProperty(options, MIX_PROP_PLAY_FADE_IN_MILLISECONDS_NUMBER, fadeInMs);
    const bool started = MIX_PlayTrack(track, options);
    SDL_DestroyProperties(options);
    return started;
}

// The pattern becomes the current one, with the successor its NextPatternName names.
void NoteCurrent(MusicPlayer& player, const MusicPattern& pattern)
{
    player.currentName = pattern.PatternName;
    player.nextName = pattern.NextPatternName;
    player.successor = nullptr;
    if (player.nextName.empty() || player.nextName == player.currentName) {
        return;
    }
    player.successor = player.FindPattern(player.nextName);
    if (!player.successor) {
        SDL_Log("Requested music pattern could not be found: %s", player.nextName.c_str());
    }
}

} // namespace

bool MusicPlayer::SetTrack(MIX_Track* playTrack)
{
    track = playTrack;
    return !track || MIX_SetTrackStoppedCallback(track, JoinNextPattern, &join);
}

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
    if (!pattern || !pattern->audio || !track) {
        return false;
    }
    const MixerLock lock(MIX_GetTrackMixer(track));
    // Nothing may join while the track changes under the old pass.
    Disarm();
    const bool started = MIX_SetTrackAudio(track, pattern->audio) && PlayOnce(track, fadeInMs);
    if (started) {
        join.playing.store(pattern);
        NoteCurrent(*this, *pattern);
    }
    ArmJoin(true);
    return started;
}

bool MusicPlayer::TakeMixerSwitch()
{
    const uint32_t switches = join.switches.load();
    if (switches == switchesSeen) {
        return false;
    }
    switchesSeen = switches;
    if (const MusicPattern* now = join.playing.load()) {
        NoteCurrent(*this, *now);
    }
    return true;
}

void MusicPlayer::ArmJoin(bool followSuccessor)
{
    const MusicPattern* now = join.playing.load();
    const MusicPattern* target = pendingPattern ? pendingPattern : followSuccessor && successor ? successor : now;
    join.next.store(now ? target : nullptr);
}

void MusicPlayer::Disarm()
{
    join.next.store(nullptr);
}

void MusicPlayer::Reset()
{
    {
        const MixerLock lock(track ? MIX_GetTrackMixer(track) : nullptr);
        Disarm();
        join.playing.store(nullptr);
        switchesSeen = join.switches.load();
    }
    pendingPattern = nullptr;
    successor = nullptr;
    currentName.clear();
    nextName.clear();
}
