// The run played in one start of the program is offered to continue at the next, a quit inside
// the autosave delay loses nothing, and starts on a disk with no room lose nothing either.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/MenuRows.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

// One start of the program, from StartUp to ShutDown, on a hand-moved clock.
struct ProgramStart {
    explicit ProgramStart(FakeClock& clock) : clock(clock) { started = StartUp(app, ClockOf(clock)); }
    ~ProgramStart()
    {
        if (started) {
            ShutDown(app);
        }
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.now += 16;
            RunFrame(app, ClockOf(clock));
        }
    }
    FakeClock& clock;
    App app;
    bool started = false;
};

TEST(SaveAcrossStarts, APlayedRunIsContinuedAtTheNextStart)
{
    SdlSession sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    fs::remove(PrefFilePath("SaveState.bin"));
    FakeClock clock;
    int64_t score = 0;
    float gameTime = 0.0f;
    {
        ProgramStart first(clock);
        ASSERT_TRUE(first.started);
        first.Frames(1);
        EXPECT_TRUE(fs::exists(PrefFilePath("SaveState.bin"))) << "the first frame writes a fresh file";
        EXPECT_FALSE(first.app.game.HasRunState);
        PushKey(SDL_SCANCODE_RETURN); // NEW GAME
        first.Frames(100);
        ASSERT_EQ(first.app.game.screenState, ScreenPlaying);
        ASSERT_TRUE(first.app.game.savePending) << "the last frame asked for a save 0.8 s from now";
        ASSERT_GT(first.app.game.saveDelay, 0.0f);
        score = first.app.game.Score;
        gameTime = first.app.game.GameTime;
    } // quit inside the autosave delay

    ProgramStart second(clock);
    ASSERT_TRUE(second.started);
    Game& game = second.app.game;
    EXPECT_TRUE(game.HasRunState);
    EXPECT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_EQ(game.Score, score);
    EXPECT_EQ(game.GameTime, gameTime) << "the last frame's state, not the previous autosave's";
    PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
    second.Frames(3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_GT(game.GameTime, gameTime);
}

// A start that plays a new run for a while and quits, with the options changed on the way.
void PlayANewRunAndQuit(FakeClock& clock, int64_t score)
{
    ProgramStart start(clock);
    ASSERT_TRUE(start.started);
    Game& game = start.app.game;
    start.Frames(1);
    if (MainMenuItemAt(game, 0) == MainMenuItem::ContinueGame) {
        PushKey(SDL_SCANCODE_DOWN);
    }
    PushKey(SDL_SCANCODE_RETURN); // NEW GAME
    start.Frames(10);
    ASSERT_EQ(game.screenState, ScreenPlaying);
    game.Score = score; // as if scored: the high score follows in the next frame
    game.audioSettings.MasterVolume = 3;
    game.optionsDirty = true;
    start.Frames(150); // past more than one autosave
}

TEST(SaveAcrossStarts, StartsOnAFullDiskLoseNeitherTheHighScoreNorTheRunNorTheOptions)
{
    SdlSession sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    SmallDisk disk(UserStorageFolder(), 512 * 1024);
    if (!disk.ok()) {
        GTEST_SKIP() << "no small disk on this machine: " << disk.why();
    }
    FakeClock clock;
    PlayANewRunAndQuit(clock, 123456);
    const std::string save = StoredFile(SaveFileName);
    const std::string options = StoredFile("Config.ini");
    ASSERT_FALSE(save.empty());
    ASSERT_NE(options.find("MasterVolume=\"3\""), std::string::npos);

    // No room at all, then room for one small file: the local copy fits, the stored one does not.
    for (const uint64_t room : {uint64_t(0), uint64_t(4096)}) {
        disk.Fill(room);
        PlayANewRunAndQuit(clock, 5);
        disk.Empty();
        EXPECT_EQ(StoredFile(SaveFileName), save) << room << " bytes free";
        EXPECT_EQ(StoredFile("Config.ini"), options) << room << " bytes free";
    }

    ProgramStart later(clock);
    ASSERT_TRUE(later.started);
    Game& game = later.app.game;
    EXPECT_EQ(game.HighScore, 123456);
    EXPECT_EQ(game.audioSettings.MasterVolume, 3);
    ASSERT_TRUE(game.HasRunState);
    ASSERT_EQ(MainMenuItemAt(game, 0), MainMenuItem::ContinueGame);
    later.Frames(1);
    PushKey(SDL_SCANCODE_RETURN); // CONTINUE GAME
    later.Frames(3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 123456);
}

} // namespace
