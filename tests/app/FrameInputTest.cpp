// The input handling as the frame loop runs it: devices opened at start-up, events pumped into the
// screens, and the held controls polled into the run.
#include <gtest/gtest.h>

#include "VirtualControllers.h"
#include "app/App.h"
#include "game/Run.h"
#include "support/Headless.h"

namespace {

class FrameInput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    void TearDown() override
    {
        // Shuts down just what was started, while the SDL session, a member, is still open.
        if (started) {
            ShutDown(app);
        }
    }
    void Start()
    {
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        // Drops events queued during start-up, so the first frame sees what the test pushes and
        // nothing else.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    void Frame()
    {
        // Time comes from the fake clock, so each frame is 16 ms long however fast the test runs.
        clock.now += 16;
        RunFrame(app, ClockOf(clock));
    }

    // Declared first and so destroyed last, after the app that uses SDL.
    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

TEST_F(FrameInput, StartUpOpensTheControllersAlreadyPluggedIn)
{
    // Both are plugged in before Start, so they have to be found by the start-up scan.
    VirtualController pad(VirtualController::Gamepad);
    VirtualController stick(VirtualController::PlainJoystick);
    Start();
    EXPECT_EQ(app.devices.gamepadId, pad.id());
    EXPECT_EQ(app.devices.joystickId, stick.id());
}

TEST_F(FrameInput, AKeyPressStartsARunThatThePolledPadSteers)
{
    VirtualController pad(VirtualController::Gamepad);
    Start();
    PushKey(SDL_SCANCODE_RETURN); // NEW GAME
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPlaying);
    const int32_t lane = app.game.PlayerLane;

    // The button stays held over five frames, 80 ms of game time, and the lane must change from
    // its polled state.
    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, true);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_GT(app.game.GameTime, 0.0f);
    EXPECT_GT(app.game.PlayerLane, lane);

    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_EQ(app.game.screenState, ScreenPaused);
    const float pausedAt = app.game.GameTime;
    Frame();
    EXPECT_EQ(app.game.GameTime, pausedAt) << "a paused run stands still";
}

TEST_F(FrameInput, KeyboardAloneGoesFromTheTitleToGameOverAndBack)
{
    Start();
    PushKey(SDL_SCANCODE_SPACE); // NEW GAME
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPlaying);

    // The last stock is lost; Escape cannot pause the death countdown.
    app.game.Player.Stocks = 0;
    // Leftover invulnerability could swallow the hit that has to start the countdown.
    app.game.InvulnerabilityTimer = 0.0f;
    DamagePlayer(app.game, 1000);
    ASSERT_TRUE(app.game.playerDying);
    PushKey(SDL_SCANCODE_ESCAPE);
    // The limit of 120 frames, 1.92 s of fake time, turns a countdown that never ends into a
    // failed check and not a hang.
    for (int i = 0; i < 120 && app.game.screenState == ScreenPlaying; ++i) {
        Frame();
    }
    ASSERT_EQ(app.game.screenState, ScreenGameOver);

    PushKey(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_EQ(app.game.screenState, ScreenMainMenu);
    EXPECT_EQ(app.game.mainMenuSelection, 0u);
    EXPECT_FALSE(app.game.HasRunState) << "a lost run offers no CONTINUE GAME";
}

TEST_F(FrameInput, EscapeOnTheTitleMenuEndsTheLoop)
{
    Start();
    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_FALSE(app.game.running);
}

} // namespace
