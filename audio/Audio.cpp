/*
 * Brings up SDL_mixer with one music track and a pool of effect tracks, plays the effects queued
 * in the Game record and takes it all down again. InitAudio fills the AudioRuntime that the other
 * functions share: mixer and music track first, then effects, then patterns. PlayQueuedSfx hands
 * each playable sound to a pool track chosen in rotation. ShutdownAudio also cleans up a start
 * that failed after the mixer was made, so it copes with a half-filled runtime.
 */
#include "audio/Audio.h"

#include <SDL3/SDL.h>

#include "app/Game.h"
#include "audio/AudioRuntime.h"
#include "audio/AudioVolume.h"
#include "audio/MusicPatterns.h"
#include "audio/SfxQueue.h"
#include "audio/SfxSynth.h"
#include "persist/Storage.h"

namespace {

// The most effects that can sound at once; one more cuts off a sound still playing.
constexpr int SfxTrackCount = 12;

// Needs the mixer alive: destroying the mixer takes its tracks along, and the handles kept here
// would then dangle. Clearing the list and nulling the sounds lets it run again without destroying
// anything twice.
void ReleaseSfx(AudioRuntime& audio)
{
    for (MIX_Track* track : audio.sfxTracks) {
        if (track) {
            MIX_DestroyTrack(track);
        }
    }
    audio.sfxTracks.clear();
    audio.nextSfxTrack = 0;
    for (MIX_Audio*& sound : audio.sfxAudio) {
        if (sound) {
            MIX_DestroyAudio(sound);
            sound = nullptr;
        }
    }
}

// Overwrites the sound handles without releasing them, so ReleaseSfx has to run first. A failure
// costs only its own sound or track: a null sound is skipped when played, and a track that could
// not be made leaves the pool smaller.
void MakeSfx(AudioRuntime& audio)
{
    for (const SfxDef& def : SfxTable) {
        audio.sfxAudio[def.id] = MakeSfxAudio(audio.mixer, def);
        if (!audio.sfxAudio[def.id]) {
            SDL_Log("MIX_CreateSineWaveAudio failed for SFX '%s': %s", SfxName(SfxId(def.id)), SDL_GetError());
        }
    }
    for (int i = 0; i < SfxTrackCount; ++i) {
        MIX_Track* track = MIX_CreateTrack(audio.mixer);
        if (!track) {
            SDL_Log("MIX_CreateTrack failed for SFX track %d: %s", i, SDL_GetError());
            continue;
        }
        if (!MIX_TagTrack(track, "sfx")) {
            SDL_Log("MIX_TagTrack failed for SFX track %d: %s", i, SDL_GetError());
        }
        audio.sfxTracks.push_back(track);
    }
}

void LoadPatterns(AudioRuntime& audio)
{
    qorINI::qorINIStream document;
    if (LoadTitleStorageIni(MusicPatternsFile, document) && LoadMusicPatterns(document, audio)) {
        return;
    }
    SDL_Log("Music pattern config '%s' could not be loaded or contains no valid tracks; using built-in defaults",
            MusicPatternsFile);
    // The defaults go through the same loader as the file, from a fresh document that holds
    // nothing of the failed one. If they fail too, the start still goes on, without patterns.
    qorINI::qorINIStream builtIn;
    BuildDefaultMusicPatterns(builtIn);
    if (LoadMusicPatterns(builtIn, audio)) {
        SDL_Log("Initialized music runtime with built-in default patterns");
    } else {
        SDL_Log("Failed to initialize built-in default music patterns");
    }
}

// The first free track from the rotating start, else the one at the start (its sound is cut off).
MIX_Track* PickSfxTrack(AudioRuntime& audio)
{
    // Needs a pool that is not empty, or the modulo divides by zero; PlayQueuedSfx checks this
    // before the call.
    const uint64_t n = audio.sfxTracks.size();
    const uint64_t start = audio.nextSfxTrack % n;
    for (uint64_t k = 0; k < n; ++k) {
        const uint64_t index = (start + k) % n;
        MIX_Track* track = audio.sfxTracks[index];
        if (track && !MIX_TrackPlaying(track)) {
            // The next search begins after this track: with 12 tracks, start 10 and tracks 10 and
            // 11 busy, track 0 is taken and the start becomes 1.
            audio.nextSfxTrack = (index + 1) % n;
            return track;
        }
    }
    // The start moves on here too, so that a burst of sounds cuts off different tracks in turn
    // instead of the same one.
    audio.nextSfxTrack = (start + 1) % n;
    return audio.sfxTracks[start];
}

} // namespace

bool InitAudio(Game& game, AudioRuntime& audio)
{
    if (!MIX_Init()) {
        SDL_Log("MIX_Init failed: %s", SDL_GetError());
        return false;
    }
    const SDL_AudioSpec spec{SDL_AUDIO_S16LE, 2, 44100};
    audio.mixer = MIX_CreateMixerDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec);
    if (!audio.mixer) {
        SDL_Log("MIX_CreateMixerDevice failed: %s", SDL_GetError());
        // Called directly because ShutdownAudio, finding no mixer and no track in a runtime not
        // yet started, would skip MIX_Quit.
        MIX_Quit();
        return false;
    }
    audio.musicTrack = MIX_CreateTrack(audio.mixer);
    if (!audio.musicTrack) {
        SDL_Log("MIX_CreateTrack failed: %s", SDL_GetError());
        ShutdownAudio(audio, false);
        return false;
    }
    if (!MIX_TagTrack(audio.musicTrack, "music")) {
        SDL_Log("MIX_TagTrack failed: %s", SDL_GetError());
    }
    if (!audio.musicPlayer.SetTrack(audio.musicTrack)) {
        SDL_Log("MIX_SetTrackStoppedCallback failed: %s", SDL_GetError());
    }
    if (!audio.musicPlayer.RampGain()) {
        SDL_Log("MIX_SetTrackCookedCallback failed: %s", SDL_GetError());
    }
    audio.appliedMusicVolume = EffectiveMusicVolume(game);
    // The player keeps the address, not the value, so later changes to this field reach Gain. The
    // source has to be set before ApplyGain, since Gain is 0 without one.
    audio.musicPlayer.SetVolumeSource(&audio.appliedMusicVolume);
    if (!audio.musicPlayer.ApplyGain()) {
        SDL_Log("MIX_SetTrackGain failed: %s", SDL_GetError());
        ShutdownAudio(audio, false);
        return false;
    }

    ReleaseSfx(audio);
    MakeSfx(audio);
    audio.appliedSfxVolume = EffectiveSfxVolume(game);
    // Reaches only tracks that exist, so it follows MakeSfx. A master volume of 80 and an effect
    // volume of 50 mix to 40, a gain of 0.4.
    SetSfxGain(audio, PercentToGain(audio.appliedSfxVolume));
    if (!audio.playOnceOptions) {
        audio.playOnceOptions = SDL_CreateProperties();
        if (!audio.playOnceOptions || !SDL_SetNumberProperty(audio.playOnceOptions, MIX_PROP_PLAY_LOOPS_NUMBER, 0)) {
            SDL_Log("SDL_CreateProperties failed for SFX: %s", SDL_GetError());
        }
    }

    LoadPatterns(audio);
    audio.initialized = true;
    return true;
}

void PlayQueuedSfx(Game& game, AudioRuntime& audio)
{
    // Bounded by the capacity as well, so that a larger count cannot read past the queue.
    for (uint64_t q = 0; q < game.sfxQueueCount && q < uint64_t(SfxQueueCapacity); ++q) {
        const SfxId id = game.sfxQueue[q];
        // The id is checked before it indexes sfxAudio.
        if (!audio.initialized || !audio.mixer || id >= SfxCount || !audio.sfxAudio[id] || audio.sfxTracks.empty()) {
            continue;
        }
        MIX_Track* track = PickSfxTrack(audio);
        if (!track) {
            continue;
        }
        if (!MIX_SetTrackAudio(track, audio.sfxAudio[id])) {
            SDL_Log("MIX_SetTrackAudio failed for SFX '%s': %s", SfxName(id), SDL_GetError());
            continue;
        }
        if (!audio.playOnceOptions) {
            SDL_Log("SDL_CreateProperties failed for SFX '%s': %s", SfxName(id), SDL_GetError());
            continue;
        }
        if (!MIX_PlayTrack(track, audio.playOnceOptions)) {
            SDL_Log("MIX_PlayTrack failed for SFX '%s': %s", SfxName(id), SDL_GetError());
        }
    }
    // Emptied even when nothing could play: a skipped sound is dropped, not tried again in the
    // next frame.
    game.sfxQueueCount = 0;
}

void SetSfxGain(AudioRuntime& audio, float gain)
{
    for (MIX_Track* track : audio.sfxTracks) {
        if (track && !MIX_SetTrackGain(track, gain)) {
            SDL_Log("MIX_SetTrackGain failed for SFX track: %s", SDL_GetError());
        }
    }
}

void ShutdownAudio(AudioRuntime& audio, bool fadeOutMusic)
{
    // Noted now because the handles are cleared before MIX_Quit is decided on at the end.
    const bool started = audio.initialized || audio.mixer || audio.musicTrack;
    if (fadeOutMusic && audio.musicTrack && MIX_TrackPlaying(audio.musicTrack)) {
        // The fade is set in milliseconds but the mixer counts sample frames: 500 ms at 44100 Hz
        // are 22050. A negative result, the sign of an error, becomes 0 below and stops the music
        // at once.
        Sint64 frames = MIX_TrackMSToFrames(audio.musicTrack, audio.FadeOutMs);
        // The playing pattern loops by itself while it fades, and nothing joins it once it stopped.
        // A switch's short fade-out, already running, ends the music by itself.
        {
            // The block releases the lock before the wait below; held any longer, it would keep
            // the mixer from playing out the fade.
            const MixerLock lock(audio.mixer);
            if (!audio.musicPlayer.Disarm()) {
                MIX_SetTrackLoops(audio.musicTrack, -1);
                MIX_StopTrack(audio.musicTrack, frames > 0 ? frames : 0);
            }
        }
        if (audio.FadeOutMs > 0) {
            const uint64_t start = SDL_GetTicks();
            // Ends as soon as the track falls silent, and at the latest after the grace time: a
            // fade of 1000 ms is given up after 1250.
            while (MIX_TrackPlaying(audio.musicTrack) &&
                   SDL_GetTicks() - start < uint64_t(audio.FadeOutMs) + MusicFadeOutGraceMs) {
                SDL_Delay(1);
            }
        }
    }
    ReleaseMusicPatterns(audio.musicPlayer);
    ReleaseSfx(audio);
    if (audio.playOnceOptions) {
        SDL_DestroyProperties(audio.playOnceOptions);
        audio.playOnceOptions = 0;
    }
    if (audio.mixer) {
        // The mixer takes its tracks with it.
        MIX_DestroyMixer(audio.mixer);
        // With the handles cleared, a second call finds nothing started and does not call MIX_Quit
        // again.
        audio.mixer = nullptr;
        audio.musicTrack = nullptr;
        audio.musicPlayer.SetTrack(nullptr);
    }
    if (started) {
        MIX_Quit();
    }
    audio.initialized = false;
}
