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

// Starts the pending pattern at the gain it must be heard at; a failure is logged once and nothing
// starts again until the wanted role changes.
void StartPending(AudioRuntime& audio, const std::string& wanted, bool startupFade, const char* failureFormat)
{
    MusicPlayer& player = audio.musicPlayer;
    bool fade = startupFade && audio.FadeInMs > 0;
    if (fade) {
        if (!MIX_SetTrackGain(audio.musicTrack, StartupFadeFloor * PercentToGain(audio.appliedMusicVolume))) {
            SDL_Log("MIX_SetTrackGain failed during startup fade setup: %s", SDL_GetError());
            fade = false;
        }
    } else if (audio.startupFadeActive && !player.ApplyGain()) {
        SDL_Log("MIX_SetTrackGain failed: %s", SDL_GetError());
    }
    if (!player.PlayMusicPattern(player.pendingPattern, 0)) {
        SDL_Log(failureFormat, SDL_GetError());
        player.pendingPattern = nullptr;
        audio.musicStartBlocked = true;
        audio.blockedWantedName = wanted;
        return;
    }
    player.pendingPattern = nullptr;
    audio.startupFadePending = false;
    audio.startupFadeActive = fade;
    if (fade) {
        audio.startupFadeStartTicks = SDL_GetTicks();
    }
}

// Starts what is due when the playing pattern wrapped or ended.
void FollowLoopBoundary(AudioRuntime& audio, const std::string& wanted)
{
    MusicPlayer& player = audio.musicPlayer;
    const int loops = MIX_GetTrackLoops(audio.musicTrack);
    Sint64 position = MIX_GetTrackPlaybackPosition(audio.musicTrack);
    bool boundary = false;
    if (position >= 0) {
        boundary = loops != 0 ? player.lastPositionFrames >= 0 && player.lastPositionFrames > position
                              : player.durationMs <= MIX_TrackFramesToMS(audio.musicTrack, position);
    } else if (loops != 0) {
        return;
    } else if (!MIX_TrackPlaying(audio.musicTrack)) {
        boundary = true;
        position = -1;
    }
    player.lastPositionFrames = position;
    if (!boundary || audio.musicStartBlocked) {
        return;
    }
    if (!player.pendingPattern && !player.nextName.empty() && player.nextName != player.currentName) {
        SelectOrLog(player, player.nextName);
    }
    if (player.pendingPattern) {
        StartPending(audio, wanted, false, "PlayMusicPattern failed at loop boundary: %s");
    }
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

    const std::string& wanted = WantedMusicPattern(game, audio);
    if (audio.musicStartBlocked && wanted != audio.blockedWantedName) {
        audio.musicStartBlocked = false;
    }
    const bool playing = MIX_TrackPlaying(audio.musicTrack);
    if (!wanted.empty() && !audio.musicStartBlocked) {
        if (wanted == player.currentName) {
            player.pendingPattern = nullptr;
        } else {
            SelectOrLog(player, wanted);
            if (player.pendingPattern) {
                if (player.currentName.empty()) {
                    StartPending(audio, wanted, audio.startupFadePending && wanted == audio.MenuPattern,
                                 "PlayMusicPattern failed: %s");
                } else if (!playing || ScreenJump(previous, game.screenState)) {
                    StartPending(audio, wanted, false, "PlayMusicPattern failed: %s");
                }
            }
        }
    }
    FollowLoopBoundary(audio, wanted);
    UpdateMusicStartupFade(audio);
}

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
        if (!MIX_SetTrackGain(audio.musicTrack, low + (full - low) * t)) {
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
