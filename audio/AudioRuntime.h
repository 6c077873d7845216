#pragma once
// The audio state the entry point keeps for the program's whole life: the mixer, the music track
// with its player and patterns, the synthesised sounds and their tracks, volumes and fades.
#include <SDL3_mixer/SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicRoles.h"
#include "audio/SfxId.h"

// One loaded pattern: an audio file that loops, with the pattern that follows it.
struct MusicPattern {
    std::string PatternName;
    std::string NextPatternName;
    std::string resolvedPath;
    MIX_Audio* audio = nullptr; // destroyed by the loader before a reload and by ShutdownAudio
};

// Plays one pattern at a time on its track as an endless loop.
struct MusicPlayer {
    int32_t durationMs = 0;          // of the playing pattern; INT32_MAX when its audio has no length
    int64_t lastPositionFrames = -1; // track position at the previous update; -1 = none
    std::vector<MusicPattern> patterns;
    std::string currentName; // empty until something played
    std::string nextName;
    const MusicPattern* pendingPattern = nullptr;
    MIX_Track* track = nullptr;
    const int32_t* volumeSource = nullptr;

    // The track to play on.
    void SetTrack(MIX_Track* playTrack) { track = playTrack; }
    // The 0..100 volume that Gain follows.
    void SetVolumeSource(const int32_t* volume) { volumeSource = volume; }
    // First pattern of exactly that name, or null.
    const MusicPattern* FindPattern(const std::string& name) const;
    // The source volume / 100 clamped to 0..1; 0 without a source.
    float Gain() const;
    // Sets Gain on the track; true without a track.
    bool ApplyGain() const;
    // Makes the named pattern pending; throws std::runtime_error when none has that name.
    void SelectPattern(const std::string& name);
    // Puts the pattern on the track looping for ever and notes it as current; false on failure.
    bool PlayMusicPattern(const MusicPattern* pattern, int32_t fadeInMs);
};

struct AudioRuntime {
    MIX_Mixer* mixer = nullptr;
    MIX_Track* musicTrack = nullptr;
    MIX_Audio* sfxAudio[SfxCount] = {};
    std::vector<MIX_Track*> sfxTracks;
    uint64_t nextSfxTrack = 0;
    MusicPlayer musicPlayer;
    int32_t appliedMusicVolume = 0;
    int32_t appliedSfxVolume = 0;
    int32_t FadeInMs = DefaultFadeInMs;
    int32_t FadeOutMs = DefaultFadeOutMs;
    std::string MenuPattern = MusicRoles[MenuRole].pattern;
    std::string GameplayPattern = MusicRoles[GameplayRole].pattern;
    std::string WaterPattern = MusicRoles[WaterRole].pattern;
    std::string GameOverPattern = MusicRoles[GameOverRole].pattern;
    std::string InvincibilityPattern = MusicRoles[InvincibilityRole].pattern;
    std::string DualWeaponPattern = MusicRoles[DualWeaponRole].pattern;
    int32_t lastScreenState = 0;
    bool startupFadePending = true;
    bool startupFadeActive = false;
    uint64_t startupFadeStartTicks = 0;
    // After a pattern failed to start, nothing is started again until the wanted role changes.
    bool musicStartBlocked = false;
    std::string blockedWantedName;
    // "Play once", made at start-up so that a sound request allocates nothing.
    SDL_PropertiesID playOnceOptions = 0;
    bool initialized = false;

    AudioRuntime() = default;
    // The player points into the record: it stays where it was made.
    AudioRuntime(const AudioRuntime&) = delete;
    AudioRuntime& operator=(const AudioRuntime&) = delete;
};
