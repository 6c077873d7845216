#include "audio/MusicUpdate.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <exception>

#include "app/Game.h"
#include "audio/Audio.h"
#include "audio/AudioRuntime.h"
#include "audio/AudioVolume.h"
#include "game/Road.h"

namespace {

constexpr float StartupFadeFloor = 0.28f;

bool ScreenJump(int32_t previous, int32_t now)
{
    return (previous == ScreenMainMenu && now == ScreenPlaying) || (previous == ScreenPlaying && now == ScreenMainMenu) ||
           (previous == ScreenGameOver && now == ScreenMainMenu);
}

void SelectOrLog(MusicPlayer& player, const std::string& name)
{
    try {
        player.SelectPattern(name);
    } catch (const std::exception& error) {
        SDL_Log("%s", error.what());
    }
}

// A start ends a running start-up fade at the normal gain; nothing is left waiting.
void NoteStarted(AudioRuntime& audio)
{
    MusicPlayer& player = audio.musicPlayer;
    player.pendingPattern = nullptr;
    if (audio.startupFadeActive && !player.ApplyGain()) {
        SDL_Log("MIX_SetTrackGain failed: %s", SDL_GetError());
    }
    audio.startupFadePending = false;
    audio.startupFadeActive = false;
}

// Starts the pending pattern, after a short fade-out of a pass still sounding; a failure is logged
// once and nothing starts again until the wanted role changes. Called with the mixer locked, so the
// first frame is mixed at the gain set here.
void StartPending(AudioRuntime& audio, const std::string& wanted, bool startupFade, const char* failureFormat)
{
    MusicPlayer& player = audio.musicPlayer;
    if (!player.SwitchMusicPattern(player.pendingPattern)) {
        SDL_Log(failureFormat, SDL_GetError());
        player.pendingPattern = nullptr;
        audio.musicStartBlocked = true;
        audio.blockedWantedName = wanted;
        return;
    }
    NoteStarted(audio);
    if (!startupFade || audio.FadeInMs <= 0) {
        return;
    }
    if (!player.SetGain(StartupFadeFloor * PercentToGain(audio.appliedMusicVolume))) {
        SDL_Log("MIX_SetTrackGain failed during startup fade setup: %s", SDL_GetError());
        return;
    }
    audio.startupFadeActive = true;
    audio.startupFadeStartTicks = SDL_GetTicks();
}

// A pass that ended without a join (the pattern due could not start there, or the track was
// stopped): the boundary is taken here, with the pattern playing again when nothing else is due.
void StartAfterStop(AudioRuntime& audio, const std::string& wanted)
{
    MusicPlayer& player = audio.musicPlayer;
    if (!player.pendingPattern && player.successor) {
        player.pendingPattern = player.successor;
    }
    if (!player.pendingPattern) {
        SelectOrLog(player, player.currentName);
    }
    if (player.pendingPattern) {
        StartPending(audio, wanted, false, "PlayMusicPattern failed at loop boundary: %s");
    }
}

// One step of the start-up fade-in from StartupFadeFloor to the full music gain.
void UpdateMusicStartupFade(AudioRuntime& audio)
{
    if (!audio.startupFadeActive || !audio.musicTrack || !MIX_TrackPlaying(audio.musicTrack)) {
        return;
    }
    MusicPlayer& player = audio.musicPlayer;
    if (audio.FadeInMs > 0) {
        const float t = std::clamp(float(SDL_GetTicks() - audio.startupFadeStartTicks) / float(audio.FadeInMs), 0.0f, 1.0f);
        const float full = PercentToGain(audio.appliedMusicVolume);
        const float low = StartupFadeFloor * full;
        if (!player.SetGain(low + (full - low) * t)) {
            SDL_Log("MIX_SetTrackGain failed during startup fade: %s", SDL_GetError());
            audio.startupFadeActive = false;
            return;
        }
        if (t < 1.0f) {
            return;
        }
    }
    audio.startupFadeActive = false;
    if (!player.ApplyGain()) {
        SDL_Log("MIX_SetTrackGain failed: %s", SDL_GetError());
    }
}

// Which pattern plays and which one the end of its pass joins, for the wanted role.
void FollowWantedPattern(AudioRuntime& audio, const std::string& wanted, int32_t previous, int32_t screen)
{
    MusicPlayer& player = audio.musicPlayer;
    if (player.TakeMixerSwitch()) {
        NoteStarted(audio);
    }
    if (audio.musicStartBlocked && wanted != audio.blockedWantedName) {
        audio.musicStartBlocked = false;
    }
    const bool playing = MIX_TrackPlaying(audio.musicTrack);
    bool tried = false;
    if (!wanted.empty() && !audio.musicStartBlocked) {
        if (wanted == player.currentName) {
            player.pendingPattern = nullptr;
        } else {
            // A pattern waiting for the boundary is already the first one of its name: no lookup a frame.
            if (!player.pendingPattern || player.pendingPattern->PatternName != wanted) {
                SelectOrLog(player, wanted);
            }
            if (player.pendingPattern) {
                if (player.currentName.empty()) {
                    StartPending(audio, wanted, audio.startupFadePending && wanted == audio.MenuPattern,
                                 "PlayMusicPattern failed: %s");
                    tried = true;
                } else if (!playing || ScreenJump(previous, screen)) {
                    StartPending(audio, wanted, false, "PlayMusicPattern failed: %s");
                    tried = true;
                }
            }
        }
    }
    if (!playing && !tried && !player.currentName.empty() && !audio.musicStartBlocked) {
        StartAfterStop(audio, wanted);
    }
    player.ArmJoin(!audio.musicStartBlocked);
}

} // namespace

const std::string& WantedMusicPattern(const Game& game, const AudioRuntime& audio)
{
    switch (game.screenState) {
    case ScreenPlaying:
    case ScreenPaused:
        if (game.InvincibilityPowerTimer > 0.0f && !audio.InvincibilityPattern.empty()) {
            return audio.InvincibilityPattern;
        }
        if (game.DualWeaponPowerTimer > 0.0f && !audio.DualWeaponPattern.empty()) {
            return audio.DualWeaponPattern;
        }
        if (IsWaterStage(game.Stage) && !audio.WaterPattern.empty()) {
            return audio.WaterPattern;
        }
        return audio.GameplayPattern;
    case ScreenGameOver:
        return audio.GameOverPattern.empty() ? audio.GameplayPattern : audio.GameOverPattern;
    default:
        return audio.MenuPattern;
    }
}

void UpdateMusic(Game& game, AudioRuntime& audio)
{
    if (!audio.initialized) {
        return;
    }
    const int32_t previous = audio.lastScreenState;
    audio.lastScreenState = game.screenState;
    MusicPlayer& player = audio.musicPlayer;

    const int32_t musicVolume = EffectiveMusicVolume(game);
    if (musicVolume != audio.appliedMusicVolume) {
        audio.appliedMusicVolume = musicVolume;
        if (!player.ApplyGain()) {
            SDL_Log("MIX_SetTrackGain failed: %s", SDL_GetError());
        }
    }
    const int32_t sfxVolume = EffectiveSfxVolume(game);
    if (sfxVolume != audio.appliedSfxVolume) {
        audio.appliedSfxVolume = sfxVolume;
        SetSfxGain(audio, PercentToGain(sfxVolume));
    }
    if (!audio.musicTrack || player.patterns.empty()) {
        return;
    }

    // The mixer's thread makes the joins while it mixes; held, it makes none under this update.
    const MixerLock lock(audio.mixer);
    FollowWantedPattern(audio, WantedMusicPattern(game, audio), previous, game.screenState);
    UpdateMusicStartupFade(audio);
}
