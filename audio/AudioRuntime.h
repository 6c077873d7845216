#pragma once
// The audio state the entry point keeps for the program's whole life: the mixer, the music track
// with its player and patterns, the synthesised sounds and their tracks, volumes and fades.
#include <SDL3_mixer/SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "audio/MusicRoles.h"
#include "audio/SfxId.h"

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
