// Which pattern plays when: roles, switching now or at the loop boundary, chains, the start-up
// fade and the failed start. The dummy driver mixes ten times faster than real time here, so
// the 400-ms patterns wrap every 40 ms.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/MusicUpdate.h"
#include "game/Road.h"

namespace {

// The MusicRoles tests ask WantedMusicPattern for a role's pattern name from a bare Game and
// AudioRuntime, with no audio started. The MusicUpdate tests set fields of the fixture's game, let
// UpdateMusic act on them, and read the outcome from musicPlayer: the current name, the pending
// pattern, the join counter and the track gain. A changed field shows only after a further update,
// so a test updates once to check a switch at once and polls over many updates to see one at a
// loop boundary. FirstStage counts up from stage 1 to supply a dry or a water stage.
int32_t FirstStage(bool water)
{
    // The loop has no upper limit, so it relies on IsWaterStage giving both answers among the
    // stages from 1 up.
    for (int32_t stage = 1;; ++stage) {
        if (IsWaterStage(stage) == water) {
            return stage;
        }
    }
}

struct RoleCase {
    ScreenState screen;
    bool water;
    float invincibility;
    float dualWeapon;
    const char* wanted;
};

TEST(MusicRoles, ScreenPowersAndWaterChooseTheRole)
{
    // The rows fix an order of precedence: a menu screen beats running powers (5, 5 still gives
    // MENU), game over beats invincibility, invincibility beats the dual weapon (3 against 4), and
    // either power beats water.
    const RoleCase cases[] = {
        {ScreenMainMenu, false, 0, 0, "MENU"},         {ScreenOptions, false, 0, 0, "MENU"},
        {ScreenHelp, false, 0, 0, "MENU"},             {ScreenCredits, false, 0, 0, "MENU"},
        {ScreenOptions, false, 5, 5, "MENU"},          {ScreenPlaying, false, 0, 0, "GAMEPLAY"},
        {ScreenPaused, false, 0, 0, "GAMEPLAY"},       {ScreenPlaying, true, 0, 0, "WATER"},
        {ScreenPaused, true, 0, 0, "WATER"},           {ScreenPlaying, true, 3, 0, "INVINCIBILITY"},
        {ScreenPlaying, false, 3, 4, "INVINCIBILITY"}, {ScreenPlaying, true, 0, 4, "DUALWEAPON"},
        {ScreenGameOver, false, 3, 0, "GAMEOVER"},
    };
    // No role is assigned here, so the wanted strings are also the names a new AudioRuntime holds
    // by default.
    AudioRuntime audio;
    for (const RoleCase& c : cases) {
        Game game;
        game.screenState = c.screen;
        game.Stage = FirstStage(c.water);
        game.InvincibilityPowerTimer = c.invincibility;
        game.DualWeaponPowerTimer = c.dualWeapon;
        EXPECT_EQ(WantedMusicPattern(game, audio), c.wanted) << c.screen << " water " << c.water;
    }
}

// With its own pattern name empty, invincibility falls through to water, which is empty too, and
// so to GAMEPLAY; an empty game-over role ends there as well.
TEST(MusicRoles, EmptyRolesArePassedOver)
{
    AudioRuntime audio;
    audio.InvincibilityPattern.clear();
    audio.WaterPattern.clear();
    audio.GameOverPattern.clear();
    Game game;
    game.screenState = ScreenPlaying;
    game.Stage = FirstStage(true);
    game.InvincibilityPowerTimer = 2;
    EXPECT_EQ(WantedMusicPattern(game, audio), "GAMEPLAY");
    game.screenState = ScreenGameOver;
    EXPECT_EQ(WantedMusicPattern(game, audio), "GAMEPLAY");
}

class MusicUpdate : public StartedAudio {
protected:
    MusicUpdate() : StartedAudio("dummy", "0.1") {}
    void SetUp() override
    {
        StartedAudio::SetUp();
        // A dry stage makes PLAY the wanted role; on a water stage the check in StartPlaying would
        // fail.
        game.Stage = FirstStage(false);
        // PLAY_B and PLAY_C get no role below, so they can be heard only as successors of another
        // pattern.
        UseSinePatterns({"MENU", "PLAY", "WATER", "OVER", "INV", "DUAL", "PLAY_B", "PLAY_C"});
        SetRoles("MENU", "PLAY", "WATER", "OVER", "INV", "DUAL");
    }
    const std::string& Current() const { return audio.musicPlayer.currentName; }
    // A null pendingPattern means that no switch is waiting, so it is tested before the name is
    // read.
    bool Pending(const char* name) const
    {
        return audio.musicPlayer.pendingPattern && audio.musicPlayer.pendingPattern->PatternName == name;
    }
    // From the title straight into a run: the play pattern starts at once.
    void StartPlaying()
    {
        // This first update starts MENU, so that the next one sees a move from the title to play,
        // which switches without waiting.
        UpdateMusic(game, audio);
        game.screenState = ScreenPlaying;
        UpdateMusic(game, audio);
        ASSERT_EQ(Current(), "PLAY");
    }
    // Updates until the playing pattern changes; the patterns wrap every 40 ms here.
    bool SwitchesTo(const char* name) { return UpdateUntil([&] { return Current() == name; }, 1000); }
    // Includes the start-up fade. Full gain is 0.5 at the default music volume and 1.0 at
    // MusicVolume 100.
    float MusicGain() const { return audio.musicPlayer.TrackGain(); }
};

TEST_F(MusicUpdate, FirstUpdateStartsTheMenuFadingInFrom28Percent)
{
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "MENU");
    EXPECT_TRUE(MIX_TrackPlaying(audio.musicTrack));
    EXPECT_TRUE(audio.startupFadeActive);
    EXPECT_FALSE(audio.startupFadePending);
    // 28 percent of the full 0.5 is 0.14.
    EXPECT_NEAR(MusicGain(), 0.14f, 0.01f);
    Updates(150);
    EXPECT_GT(MusicGain(), 0.2f);
    EXPECT_LT(MusicGain(), 0.45f);
    EXPECT_TRUE(UpdateUntil([&] { return !audio.startupFadeActive; }, 600));
    EXPECT_FLOAT_EQ(MusicGain(), 0.5f);
}

TEST_F(MusicUpdate, WithoutFadeTimeTheMenuStartsAtFullGain)
{
    audio.FadeInMs = 0;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "MENU");
    EXPECT_FALSE(audio.startupFadeActive);
    EXPECT_FLOAT_EQ(MusicGain(), 0.5f);
}

TEST_F(MusicUpdate, VolumeChangeDuringTheFadeGoesOnAtTheNewLevel)
{
    UpdateMusic(game, audio);
    game.audioSettings.MusicVolume = 100;
    UpdateMusic(game, audio);
    EXPECT_TRUE(audio.startupFadeActive);
    // The fade starts from 0.28 of the new full gain 1.0, so just after the start it is still well
    // below 0.6; a fade cut short would read 1.0 here.
    EXPECT_LT(MusicGain(), 0.6f);
    EXPECT_TRUE(UpdateUntil([&] { return !audio.startupFadeActive; }, 600));
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);
}

TEST_F(MusicUpdate, StartingARunEndsTheFadeAtFullGain)
{
    UpdateMusic(game, audio);
    // Moves partway into the fade, so that the 0.5 checked below cannot come from a fade that had
    // already ended.
    Updates(50);
    game.screenState = ScreenPlaying;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY");
    EXPECT_FALSE(audio.startupFadeActive);
    EXPECT_FLOAT_EQ(MusicGain(), 0.5f);
}

TEST_F(MusicUpdate, PowerStartsAndEndsAtTheLoopBoundary)
{
    StartPlaying();
    game.InvincibilityPowerTimer = 6;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY") << "not before the boundary";
    EXPECT_TRUE(Pending("INV"));
    // Read while INV is only pending, so a higher count later shows that the change went through
    // the join and was not a separate start.
    const uint32_t joinsBefore = audio.musicPlayer.join.switches.load();
    ASSERT_TRUE(SwitchesTo("INV"));
    EXPECT_GT(audio.musicPlayer.join.switches.load(), joinsBefore) << "joined where the pass ended";
    game.InvincibilityPowerTimer = 0;
    // One power ends as the other begins, so the wish goes from INV to DUAL, and this change too
    // has to wait for the end of the pass.
    game.DualWeaponPowerTimer = 8;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "INV");
    ASSERT_TRUE(SwitchesTo("DUAL"));
    game.DualWeaponPowerTimer = 0;
    ASSERT_TRUE(SwitchesTo("PLAY"));
}

TEST_F(MusicUpdate, ChangedWishWhileASwitchWaitsPlaysTheNewestOne)
{
    StartPlaying();
    game.InvincibilityPowerTimer = 6;
    UpdateMusic(game, audio);
    ASSERT_TRUE(Pending("INV"));
    // The power ends and another starts before the boundary came.
    game.InvincibilityPowerTimer = 0;
    game.DualWeaponPowerTimer = 8;
    UpdateMusic(game, audio);
    EXPECT_TRUE(Pending("DUAL"));
    // Names are added only when they change. Had the replaced wish INV still played, it would be
    // the second entry in place of DUAL.
    std::vector<std::string> heard{Current()};
    UpdateUntil(
        [&] {
            if (Current() != heard.back()) {
                heard.push_back(Current());
            }
            return heard.size() == 2;
        },
        1000);
    EXPECT_EQ(heard, (std::vector<std::string>{"PLAY", "DUAL"}));
}

TEST_F(MusicUpdate, PauseKeepsTheMusicAndTheOptionsWaitForTheBoundary)
{
    StartPlaying();
    game.screenState = ScreenPaused;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY");
    EXPECT_EQ(audio.musicPlayer.pendingPattern, nullptr);

    game.screenState = ScreenOptions;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY");
    EXPECT_TRUE(Pending("MENU"));
    // Back before the boundary: nothing is left waiting.
    game.screenState = ScreenPaused;
    UpdateMusic(game, audio);
    EXPECT_EQ(audio.musicPlayer.pendingPattern, nullptr);
    // 120 ms covers about three wraps of 40 ms, enough for a switch left waiting by mistake to
    // show.
    Updates(120);
    EXPECT_EQ(Current(), "PLAY");

    game.screenState = ScreenOptions;
    ASSERT_TRUE(SwitchesTo("MENU"));
}

TEST_F(MusicUpdate, GameOverWaitsAndTheTitleAfterItSwitchesAtOnce)
{
    StartPlaying();
    game.screenState = ScreenGameOver;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY");
    ASSERT_TRUE(SwitchesTo("OVER"));
    // Leaving game over for the title does not wait: a single update has to change the pattern.
    game.screenState = ScreenMainMenu;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "MENU");
}

TEST_F(MusicUpdate, LeavingPlayForTheTitleInOneFrameSwitchesAtOnce)
{
    StartPlaying();
    game.screenState = ScreenMainMenu;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "MENU");
}

TEST_F(MusicUpdate, StoppedMusicSwitchesAtOnce)
{
    StartPlaying();
    Updates(20); // in the middle of a pass, not at its end
    MIX_StopTrack(audio.musicTrack, 0);
    // From play, a menu screen like this would wait for the boundary, but a stopped track never
    // reaches one.
    game.screenState = ScreenHelp; // no screen jump of its own
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "MENU");
}

TEST_F(MusicUpdate, RoleAndSuccessorAlternateWhileTheRoleIsWanted)
{
    // FindPattern hands out const patterns; the cast lets the test link successors in the player's
    // own list before anything plays.
    MusicPattern* play = const_cast<MusicPattern*>(audio.musicPlayer.FindPattern("PLAY"));
    MusicPattern* playB = const_cast<MusicPattern*>(audio.musicPlayer.FindPattern("PLAY_B"));
    play->NextPatternName = "PLAY_B";
    // PLAY_C must never be heard: while PLAY is the wanted role, the pass after PLAY_B goes back
    // to PLAY and not on to PLAY_B's successor.
    playB->NextPatternName = "PLAY_C";
    StartPlaying();
    std::vector<std::string> heard{Current()};
    UpdateUntil(
        [&] {
            if (Current() != heard.back()) {
                heard.push_back(Current());
            }
            return heard.size() == 5;
        },
        2000);
    EXPECT_EQ(heard, (std::vector<std::string>{"PLAY", "PLAY_B", "PLAY", "PLAY_B", "PLAY"}));
}

TEST_F(MusicUpdate, SelfLoopingPatternJoinsItselfWithoutAStartOfItsOwn)
{
    StartPlaying();
    const uint32_t switches = audio.musicPlayer.join.switches.load();
    int wraps = 0;
    bool alwaysPlaying = true;
    int64_t last = MIX_GetTrackPlaybackPosition(audio.musicTrack);
    UpdateUntil(
        [&] {
            const int64_t now = MIX_GetTrackPlaybackPosition(audio.musicTrack);
            // A position lower than the last one, say 300 after 17000, is a wrap. The test for now
            // >= 0 keeps the mixer's error value of -1 from counting as one.
            wraps += now >= 0 && last > now ? 1 : 0;
            last = now;
            // Once false it stays false, so a single poll that finds the track stopped fails the
            // test.
            alwaysPlaying = alwaysPlaying && MIX_TrackPlaying(audio.musicTrack);
            return wraps == 3;
        },
        1000);
    EXPECT_EQ(wraps, 3);
    EXPECT_TRUE(alwaysPlaying) << "the mixer joined each pass to the next";
    EXPECT_EQ(Current(), "PLAY");
    EXPECT_EQ(audio.musicPlayer.join.switches.load(), switches) << "no other pattern was joined";
}

TEST_F(MusicUpdate, PatternThatFailsToStartIsTriedAgainOnlyWhenTheRoleChanges)
{
    // A pattern without audio cannot start.
    MusicPattern broken;
    broken.PatternName = "BROKEN";
    broken.NextPatternName = "BROKEN";
    // The list takes a copy, so both names have to be set before this line.
    audio.musicPlayer.patterns.push_back(broken);
    audio.MenuPattern = "BROKEN";
    CapturedLog log;
    // Thirty updates with the same wanted role may log one failure only: the failed start is not
    // repeated on each frame.
    for (int i = 0; i < 30; ++i) {
        UpdateMusic(game, audio);
        SDL_Delay(2);
    }
    EXPECT_EQ(log.Count("PlayMusicPattern failed"), 1);
    EXPECT_TRUE(audio.startupFadePending) << "the fade waits for the first start that works";
    EXPECT_FALSE(audio.startupFadeActive);
    EXPECT_FLOAT_EQ(MusicGain(), 0.5f) << "a start that failed leaves the full gain, not the fade's";

    game.screenState = ScreenPlaying;
    UpdateMusic(game, audio);
    EXPECT_EQ(Current(), "PLAY");
    // The fade was still pending, yet a run's music starts at full gain without it.
    EXPECT_FALSE(audio.startupFadeActive);
    // The role changes back to the broken pattern, which allows one more try: the count goes from
    // 1 to 2 however many updates follow, and PLAY stays current.
    game.screenState = ScreenMainMenu;
    Updates(100);
    EXPECT_EQ(log.Count("PlayMusicPattern failed"), 2) << testing::PrintToString(log.lines);
    EXPECT_EQ(Current(), "PLAY");
}

TEST_F(MusicUpdate, NothingHappensWithoutPatterns)
{
    // Released before the first update, so no pattern has been current yet and the name must still
    // be empty afterwards.
    ReleaseMusicPatterns(audio.musicPlayer);
    UpdateMusic(game, audio);
    EXPECT_TRUE(Current().empty());
    EXPECT_FALSE(MIX_TrackPlaying(audio.musicTrack));
}

} // namespace
