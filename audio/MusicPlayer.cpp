#include "audio/MusicPlayer.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// Runs inside the mixer's lock when the track stops: on the mixer's thread when a pass ran out of
// audio or a fade-out ended, on the owner's thread when it stopped the track at once itself.
void SDLCALL JoinNextPattern(void* userdata, MIX_Track* track)
{
    MusicJoin& join = *static_cast<MusicJoin*>(userdata);
    // A track stopped on purpose stays stopped, even in the fade-out of a switch.
    if (SDL_GetCurrentThreadID() == join.owner) {
        join.cut.store(nullptr);
        return;
    }
    // A switch at once faded the pass out (or its end came first): the new pattern follows.
    if (const MusicPattern* cut = join.cut.exchange(nullptr)) {
        if (MIX_SetTrackAudio(track, cut->audio) && MIX_PlayTrack(track, 0)) {
            join.playing.store(cut);
        }
        return;
    }
    // Any other stop is the end of the pass: where its audio ran out, which for a damaged file can
    // come well before the length it announced.
    const MusicPattern* ended = join.playing.load();
    const MusicPattern* next = join.next.load();
    if (!ended || !next || !next->audio) {
        return;
    }
    // A pass that played nothing would be joined again at once, for ever.
    if (MIX_GetTrackPlaybackPosition(track) <= 0) {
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
    player.current = &pattern;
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
    gainRamped = false;
    join.owner = SDL_GetCurrentThreadID();
    return !track || MIX_SetTrackStoppedCallback(track, JoinNextPattern, &join);
}

bool MusicPlayer::RampGain()
{
    gainRamped = track && AttachMusicGain(track, gain);
    return gainRamped;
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

bool MusicPlayer::ApplyGain()
{
    return SetGain(Gain());
}

bool MusicPlayer::SetGain(float value)
{
    if (!track) {
        return true;
    }
    if (!gainRamped) {
        return MIX_SetTrackGain(track, value);
    }
    gain.target.store(value);
    return true;
}

float MusicPlayer::TrackGain() const
{
    return gainRamped || !track ? gain.target.load() : MIX_GetTrackGain(track);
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
    // After silence the first frame is mixed at the gain set now, not on the way to it.
    if (!MIX_TrackPlaying(track)) {
        gain.jump.store(true);
    }
    const bool started = MIX_SetTrackAudio(track, pattern->audio) && PlayOnce(track, fadeInMs);
    if (started) {
        join.playing.store(pattern);
        NoteCurrent(*this, *pattern);
    }
    ArmJoin(true);
    return started;
}

bool MusicPlayer::SwitchMusicPattern(const MusicPattern* pattern)
{
    if (!pattern || !pattern->audio || !track) {
        return false;
    }
    const MixerLock lock(MIX_GetTrackMixer(track));
    if (!MIX_TrackPlaying(track)) {
        return PlayMusicPattern(pattern, 0);
    }
    // A switch already fading the pass out takes the newer pattern; a second fade would start over.
    const bool fading = join.cut.load() != nullptr;
    const Sint64 frames = MIX_TrackMSToFrames(track, CutFadeMs);
    if (!fading && frames <= 0) {
        return PlayMusicPattern(pattern, 0);
    }
    join.next.store(nullptr);
    join.cut.store(pattern);
    if (!fading && !MIX_StopTrack(track, frames)) {
        join.cut.store(nullptr);
        ArmJoin(true);
        return false;
    }
    NoteCurrent(*this, *pattern);
    ArmJoin(true);
    return true;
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
    // The current pattern is on the track, or follows the fade-out of a switch at once.
    const MusicPattern* target =
        pendingPattern ? pendingPattern : followSuccessor && successor ? successor : current;
    join.next.store(current ? target : nullptr);
}

bool MusicPlayer::Disarm()
{
    join.next.store(nullptr);
    return join.cut.exchange(nullptr) != nullptr;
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
    current = nullptr;
    successor = nullptr;
    currentName.clear();
    nextName.clear();
}
