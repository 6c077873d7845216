// A whole run played through the frame loop with key presses and a held gamepad: from the title
// menu into play, pause, help from the pause panel, resume, death and game over, back to the
// title. Each screen is read back from the presented frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenPixels.h"
#include "VirtualControllers.h"
#include "app/App.h"
#include "app/DisplaySettings.h"
#include "app/LogicalCanvas.h"
#include "support/Headless.h"

namespace {

// Drives the app's frame loop on a fake clock at two window widths and checks each step twice, by
// the game's own state and by the text in the frame just drawn. Input goes in through Press or the
// virtual gamepad, a Frame carries it out, and Shown then reads the result, so a picture is taken
// only after a frame has run. The fixed seed and fixed time step keep the scripted run repeatable.
// TextDrawn compares colours for equality, so these shades must match the screens exactly; even
// 185 against 180 is a mismatch.
constexpr PackedColor Bright = MakePackedColor(245, 245, 245);
constexpr PackedColor MenuItem = MakePackedColor(185, 185, 185);
constexpr PackedColor PauseEntry = MakePackedColor(180, 180, 180);
constexpr PackedColor PauseHint = MakePackedColor(225, 225, 225);
constexpr PackedColor HelpHint = MakePackedColor(225, 225, 225);
constexpr PackedColor GameOverRed = MakePackedColor(255, 120, 120);
constexpr PackedColor GameOverHint = MakePackedColor(235, 235, 235);
constexpr uint32_t RunSeed = 90210;

// The parameter is the window width. A failed ASSERT in SetUp skips the test body but still runs
// TearDown, which therefore has to cope with an app that never started.
class ScriptedRun : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // Plugged in before start-up, so start-up opens it.
        pad = std::make_unique<VirtualController>(VirtualController::Gamepad);
        ASSERT_TRUE(pad->ok()) << SDL_GetError();
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        ASSERT_NE(app.devices.gamepad, nullptr);
        // Start-up has already opened the gamepad, so the events it left queued can go; the first
        // frame then sees scripted input alone.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        ChooseWindow(GetParam());
        // Seeded after start-up, so random numbers drawn before this point cannot change the run.
        app.game.rng.seed(RunSeed);
    }
    void TearDown() override
    {
        if (started) {
            ShutDown(app);
        }
        // The device goes after the app that opened it and before sdl, which lives until the
        // fixture is destroyed.
        pad.reset();
        // LogicalWidth is global and would carry the 960 of the narrow case into the next test of
        // the process.
        LogicalWidth = 1280;
    }

    // What the graphics page leaves behind for a window of this width and 720 high, 1:1.
    void ChooseWindow(int width)
    {
        app.game.Fullscreen = false;
        app.game.VSync = false; // frames are paced by the 8-ms cap on the fake clock
        // 960 by 720 is 4:3, 1280 by 720 is 16:9.
        app.game.AspectMode = width == 960 ? Classic4x3 : Widescreen;
        app.game.resolutions.assign(1, Resolution{width, 720});
        app.game.resolutionIndex = 0;
        ApplyDisplaySettings(app.game, app.window, app.renderer);
        // Size changes may be carried out asynchronously by the window system, so wait before
        // measuring the output.
        SDL_SyncWindow(app.window);
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetRenderOutputSize(app.renderer, &outputWidth, &outputHeight);
        // The expected positions are used as output pixels at zoom 1, which holds only while the
        // output has exactly this size.
        ASSERT_EQ(outputWidth, width);
        ASSERT_EQ(outputHeight, 720);
    }

    // The clock moves before the frame runs, so the frame finds time has passed.
    void Frame()
    {
        clock.now += 16;
        RunFrame(app, ClockOf(clock));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // A key press handled in the next frame.
    void Press(SDL_Scancode scancode)
    {
        PushKey(scancode);
        Frame();
    }
    PixelImage Shown() const { return ReadRendererPixels(app.renderer); }
    // 640 or 480. Positions given relative to it serve both widths: the title entries start at 528
    // or 368.
    float cx() const { return float(LogicalWidth) / 2.0f; }

    // Declared first and so destroyed last, after the app and the pad that depend on it.
    SdlSession sdl;
    std::unique_ptr<VirtualController> pad;
    FakeClock clock;
    App app;
    bool started = false;
};

// State changes are asserted because later steps build on them; pictures are only expected, so one
// wrong text does not hide the rest.
TEST_P(ScriptedRun, FromTheTitleMenuThroughPauseAndDeathBackToTheTitle)
{
    Game& game = app.game;
    Frame();
    {
        const PixelImage title = Shown();
        EXPECT_TRUE(TextDrawn(title, {"NEW GAME", cx() - 112, 375, 4, Bright}));
        EXPECT_TRUE(TextDrawn(title, {">", cx() - 140, 379, 3, Bright}));
        // Title entries are 36 px apart: NEW GAME at 375, HELP two below at 447, QUIT four below
        // at 519. The unselected shade also shows that the cursor is not here.
        EXPECT_TRUE(TextDrawn(title, {"QUIT", cx() - 112, 519, 4, MenuItem}));
    }

    Press(SDL_SCANCODE_RETURN); // NEW GAME
    ASSERT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 0);

    // Four seconds of play: fire held throughout, steering right, then left, then straight.
    const int32_t startLane = game.PlayerLane;
    // A virtual button stays down until it is set to false, so it is held through all the frames
    // between.
    pad->SetButton(SDL_GAMEPAD_BUTTON_SOUTH, true);
    pad->SetButton(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, true);
    Frames(40);
    EXPECT_GT(game.PlayerLane, startLane);
    EXPECT_LT(game.AmmoMeter, 100.0f) << "the held fire button shoots";
    pad->SetButton(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, false);
    pad->SetButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    // Longer than the 40 frames to the right, because the car must come back past its starting
    // lane, not just turn round.
    Frames(60);
    EXPECT_LT(game.PlayerLane, startLane);
    pad->SetButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    Frames(60);
    pad->SetButton(SDL_GAMEPAD_BUTTON_SOUTH, false);
    // Lets the game see the released button before the pause key arrives.
    Frame();
    ASSERT_EQ(game.screenState, ScreenPlaying) << "the run survives its first seconds";
    EXPECT_GT(game.GameTime, 3.0f);
    EXPECT_LE(game.ReadyBanner, 0.0f);

    // Pause: the panel is 424 high with the gamepad's line, so its title stands at 174.
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(game.screenState, ScreenPaused);
    // Compared for exact equality later, which works because a paused run adds nothing to it.
    const float pausedAt = game.GameTime;
    const float entriesX = cx() - 126;
    {
        const PixelImage paused = Shown();
        EXPECT_TRUE(TextDrawn(paused, Centered("PAUSED", cx(), 174, 6, Bright)));
        EXPECT_TRUE(TextDrawn(paused, {"RESUME", entriesX, 276, 4, Bright}));
        EXPECT_TRUE(TextDrawn(paused, {">", entriesX - 27, 280, 3, Bright}));
        EXPECT_TRUE(TextDrawn(paused, {"MAIN MENU", entriesX, 420, 4, PauseEntry}));
        EXPECT_TRUE(TextDrawn(paused, Centered("ENTER SELECT   ESC RESUME", cx(), 492, 2, PauseHint)));
        EXPECT_TRUE(TextDrawn(paused, Centered("PAD A SELECT B RESUME", cx(), 518, 2, PauseHint)));
    }
    Frames(3);
    EXPECT_EQ(game.GameTime, pausedAt) << "a paused run stands still";

    // Help from the pause panel and back to it.
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    // Pause entries are 48 px apart and the cursor sits 4 px below its entry's top: two steps down
    // from RESUME, 276 + 96 + 4 = 376.
    EXPECT_TRUE(TextDrawn(Shown(), {">", entriesX - 27, 376, 3, Bright})) << "the cursor on HELP";
    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenHelp);
    {
        const PixelImage help = Shown();
        // The hint names the screen help returns to; opened from the title it says MAIN MENU
        // instead.
        EXPECT_TRUE(TextDrawn(help, Centered("ENTER OR ESC BACK TO PAUSE MENU", cx(), 470, 2, HelpHint)));
        EXPECT_TRUE(TextDrawn(help, Centered("PAD A OR B PAUSE MENU", cx(), 498, 2, HelpHint)));
    }
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(game.screenState, ScreenPaused);
    EXPECT_TRUE(TextDrawn(Shown(), {"HELP", entriesX, 372, 4, Bright})) << "the pause cursor stayed on HELP";
    EXPECT_EQ(game.GameTime, pausedAt);

    // Resume and play on.
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenPlaying);
    Frames(20);
    EXPECT_GT(game.GameTime, pausedAt);

    // Death: the last stock gone, an enemy shot meets the car.
    game.Player.Stocks = 0;
    game.Player.Hp = 5;
    game.InvulnerabilityTimer = 0.0f;
    game.InvincibilityPowerTimer = 0.0f;
    game.EnemyBullets.push_back(EnemyBullet{game.Player.X, game.Player.Y - 4.0f, 60.0f, 2.0f, 10});
    // Stops at the first dying frame; the limit turns a shot that misses into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 10 && !game.playerDying; ++i) {
        Frame();
    }
    ASSERT_TRUE(game.playerDying);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPlaying) << "no pause while dying";
    // Dying still counts as ScreenPlaying, so the wait is for the screen to change, for at most
    // 120 frames.
    for (int i = 0; i < 120 && game.screenState == ScreenPlaying; ++i) {
        Frame();
    }
    ASSERT_EQ(game.screenState, ScreenGameOver);
    EXPECT_FALSE(game.HasRunState);
    // One more frame, so the picture surely shows the game-over screen and not the frame in which
    // the state changed.
    Frame();
    {
        // 210 high with the gamepad's line: top at 255, title at 289.
        const PixelImage over = Shown();
        EXPECT_TRUE(TextDrawn(over, Centered("GAME OVER", cx(), 289, 6, GameOverRed)));
        EXPECT_TRUE(TextDrawn(over, Centered("ENTER OR ESC BACK TO MAIN MENU", cx(), 389, 2, GameOverHint)));
        // This line has the pause panel's shade, 225, not the 235 of the line above.
        EXPECT_TRUE(TextDrawn(over, Centered("PAD A OR B MAIN MENU", cx(), 419, 2, PauseHint)));
    }

    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenMainMenu);
    {
        const PixelImage title = Shown();
        EXPECT_TRUE(TextDrawn(title, {"NEW GAME", cx() - 112, 375, 4, Bright})) << "no CONTINUE GAME after a lost run";
    }
}

TEST_P(ScriptedRun, HelpAndCreditsFromTheTitleMenu)
{
    Game& game = app.game;
    Frame();
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RETURN); // HELP
    ASSERT_EQ(game.screenState, ScreenHelp);
    {
        const PixelImage help = Shown();
        EXPECT_TRUE(TextDrawn(help, Centered("HELP", cx(), 42, 6, MakePackedColor(240, 240, 240))));
        EXPECT_TRUE(TextDrawn(help, Centered("ENTER OR ESC BACK TO MAIN MENU", cx(), 470, 2, HelpHint)));
        EXPECT_TRUE(TextDrawn(help, Centered("PAD A OR B MAIN MENU", cx(), 498, 2, HelpHint)));
    }
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(game.screenState, ScreenHelp) << "space does not leave help";
    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_TRUE(TextDrawn(Shown(), {"HELP", cx() - 112, 447, 4, Bright})) << "the title cursor stayed on HELP";

    // One step is enough only because the cursor was left on HELP.
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RETURN); // CREDITS
    ASSERT_EQ(game.screenState, ScreenCredits);
    // The first heading starts at y 760, 40 px below the bottom edge, so at first the whole
    // picture is pure black.
    EXPECT_EQ(CountColor(Shown(), MakePackedColor(0, 0, 0)), LogicalWidth * 720) << "the credits start empty";
    // By 320 both headings are on the picture: the first at 440 or a little higher, the second 228
    // below it, at most 668 of 720.
    while (game.creditsScroll < 320.0f) {
        Frame();
    }
    // Taken from the actual scroll, since the last frame may overshoot 320. A fraction does no
    // harm: ToOutput cuts positions to whole pixels as the renderer does.
    const float y0 = 760.0f - game.creditsScroll;
    const PixelImage credits = Shown();
    EXPECT_TRUE(TextDrawn(credits, Centered("PROGRAMMED BY", cx(), y0, 4, Bright)));
    EXPECT_TRUE(TextDrawn(credits, Centered("SFX & MUSIC BY", cx(), y0 + 228, 4, Bright)));
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenMainMenu);
}

// Names the cases W1280 and W960; the letter and digits keep to the characters GoogleTest allows
// in a name.
INSTANTIATE_TEST_SUITE_P(Widths, ScriptedRun, testing::Values(1280, 960),
                         [](const testing::TestParamInfo<int>& info) { return "W" + std::to_string(info.param); });

} // namespace
