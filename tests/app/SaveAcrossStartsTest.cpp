// The run played in one start of the program is offered to continue at the next, and a quit
// inside the autosave delay loses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "persist/Storage.h"
#include "support/Headless.h"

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

} // namespace
