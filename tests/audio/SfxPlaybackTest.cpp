// Sound requests on the twelve effect tracks, through the dummy driver.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/AudioVolume.h"
#include "audio/SfxQueue.h"

namespace {

// Queues sound requests on a Game, lets PlayQueuedSfx hand them to the mixer tracks, then reads
// back which tracks play, what they hold and at what gain. The turn index nextSfxTrack lives in
// AudioRuntime and carries over from one PlayQueuedSfx call to the next, so later checks in a test
// build on earlier ones. UpdateMusic is the step that carries changed settings to the track gains.
// The SfxWithoutAudio tests make the same calls on a runtime that never started or failed to
// start.
class SfxPlayback : public StartedAudio {};

int PlayingTracks(const AudioRuntime& audio)
{
    int n = 0;
    for (MIX_Track* track : audio.sfxTracks) {
        n += MIX_TrackPlaying(track) ? 1 : 0;
    }
    return n;
}

TEST_F(SfxPlayback, StartMakesElevenSoundsAndTwelveTracksAtTheEffectVolume)
{
    EXPECT_TRUE(audio.initialized);
    for (MIX_Audio* sound : audio.sfxAudio) {
        EXPECT_NE(sound, nullptr);
    }
    ASSERT_EQ(audio.sfxTracks.size(), 12u);
    // Applied volumes are whole percentages and the gain is that number over 100, so 75 gives
    // 0.75.
    EXPECT_EQ(audio.appliedSfxVolume, 75);
    for (MIX_Track* track : audio.sfxTracks) {
        EXPECT_FLOAT_EQ(MIX_GetTrackGain(track), 0.75f);
    }
    EXPECT_EQ(audio.appliedMusicVolume, 50);
    EXPECT_FLOAT_EQ(audio.musicPlayer.TrackGain(), 0.5f);
}

TEST_F(SfxPlayback, IdleTracksAreTakenInTurn)
{
    // Each pass plays its one request at once; the earlier sounds are still running, so the turn
    // has to move on to a fresh track.
    for (uint64_t i = 0; i < 3; ++i) {
        QueueSfx(game, PlayerDeath);
        PlayQueuedSfx(game, audio);
        EXPECT_TRUE(MIX_TrackPlaying(audio.sfxTracks[i])) << i;
        EXPECT_EQ(audio.nextSfxTrack, i + 1);
    }
    EXPECT_EQ(PlayingTracks(audio), 3);
    EXPECT_EQ(game.sfxQueueCount, 0u);
}

TEST_F(SfxPlayback, ThirteenthRequestWithEveryTrackBusyCutsTheTrackAtTheTurn)
{
    for (int i = 0; i < 13; ++i) {
        QueueSfx(game, PlayerDeath);
    }
    PlayQueuedSfx(game, audio);
    EXPECT_EQ(PlayingTracks(audio), 12);
    // Twelve took the free tracks 0..11; the thirteenth cut track 0 and moved the turn on.
    EXPECT_EQ(audio.nextSfxTrack, 1u);
    // All thirteen requests are the same sound, so this track looks alike before and after the
    // cut; the bombs below make replaced tracks visible.
    EXPECT_EQ(MIX_GetTrackAudio(audio.sfxTracks[0]), audio.sfxAudio[PlayerDeath]);
    // With the turn at 1, three bombs cut tracks 1, 2 and 3 and leave it at 4, whose older sound
    // must survive.
    for (int i = 0; i < 3; ++i) {
        QueueSfx(game, PlayerBomb);
    }
    PlayQueuedSfx(game, audio);
    EXPECT_EQ(audio.nextSfxTrack, 4u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(MIX_GetTrackAudio(audio.sfxTracks[size_t(i)]), audio.sfxAudio[PlayerBomb]) << i;
    }
    EXPECT_EQ(MIX_GetTrackAudio(audio.sfxTracks[4]), audio.sfxAudio[PlayerDeath]);
}

TEST_F(SfxPlayback, VolumeChangesReachEveryTrackOnlyWhenTheyDiffer)
{
    game.audioSettings.MasterVolume = 50;
    UpdateMusic(game, audio);
    // Half of 75 is 37.5, held as the whole number 37, so the gain is 0.37 and not 0.375.
    EXPECT_EQ(audio.appliedSfxVolume, 37);
    EXPECT_EQ(audio.appliedMusicVolume, 25);
    for (MIX_Track* track : audio.sfxTracks) {
        EXPECT_FLOAT_EQ(MIX_GetTrackGain(track), 0.37f);
    }
    // A gain set behind the update's back stays: an unchanged volume makes no gain call.
    MIX_SetTrackGain(audio.sfxTracks[0], 0.9f);
    UpdateMusic(game, audio);
    EXPECT_FLOAT_EQ(MIX_GetTrackGain(audio.sfxTracks[0]), 0.9f);
    // Switching effects off changes the applied volume from 37, so gains are set again and the 0.9
    // is overwritten.
    game.audioSettings.SfxEnabled = false;
    UpdateMusic(game, audio);
    EXPECT_FLOAT_EQ(MIX_GetTrackGain(audio.sfxTracks[0]), 0.0f);
}

TEST(SfxWithoutAudio, RequestsAreDroppedAndTheQueueEmptied)
{
    Game game;
    AudioRuntime audio;
    QueueSfx(game, UiConfirm);
    QueueSfx(game, Item);
    PlayQueuedSfx(game, audio);
    EXPECT_EQ(game.sfxQueueCount, 0u);
    UpdateMusic(game, audio);
    // Shutting down what never started touches nothing.
    ShutdownAudio(audio, true);
    EXPECT_FALSE(audio.initialized);
    EXPECT_EQ(audio.mixer, nullptr);
}

TEST(SfxWithoutAudio, NoDeviceMeansInitFailsCleanlyAndTheGameRunsSilent)
{
    // The driver choice and the log capture must both exist before InitAudio runs, since that call
    // fails and logs.
    AudioDriverChoice driver("no-such-driver");
    CapturedLog log;
    Game game;
    AudioRuntime audio;
    EXPECT_FALSE(InitAudio(game, audio));
    EXPECT_EQ(log.Count("MIX_CreateMixerDevice failed: "), 1);
    EXPECT_FALSE(audio.initialized);
    EXPECT_EQ(audio.mixer, nullptr);
    // After the failed start the usual calls must still work, and requests must not pile up in the
    // queue.
    QueueSfx(game, UiMove);
    UpdateMusic(game, audio);
    PlayQueuedSfx(game, audio);
    EXPECT_EQ(game.sfxQueueCount, 0u);
    ShutdownAudio(audio, true);
}

} // namespace
