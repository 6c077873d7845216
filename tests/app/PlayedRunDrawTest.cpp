// A run played through the frame loop from the title menu, with the playing screen's pixels
// checked on the way: the HUD's digits while playing, the picture under pause and game over.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenDraw.h"
#include "game/Road.h"
#include "game/Run.h"
#include "gfx/Primitives.h"
#include "gfx/HudDraw.h"
#include "gfx/Text.h"
#include "support/Headless.h"

namespace {

const PackedColor Ink = MakePackedColor(235, 235, 235);
const PackedColor Black = MakePackedColor(0, 0, 0);
const PackedColor CarBlue = MakePackedColor(44, 94, 150); // the player car's body

PixelImage ReadRenderer(SDL_Renderer* renderer)
{
    PixelImage image;
    SDL_Surface* raw = SDL_RenderReadPixels(renderer, nullptr);
    SDL_Surface* rgba = raw ? SDL_ConvertSurface(raw, SDL_PIXELFORMAT_RGBA32) : nullptr;
    SDL_DestroySurface(raw);
    if (!rgba) {
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            image.pixels.push_back(MakePackedColor(p[0], p[1], p[2], p[3]));
        }
    }
    SDL_DestroySurface(rgba);
    return image;
}

class PlayedRunDraw : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        app.game.rng.seed(2024);
        // Shown 1:1, so output pixels are canvas pixels.
        SDL_SetWindowSize(app.window, LogicalWidth, 720);
        SDL_SyncWindow(app.window);
        ASSERT_EQ(PixelUnit(app.renderer), 1);
        groundX = 245;
        groundW = int(RoadLeft()) - 40 - groundX;
        carX = int(LaneCenterX(4));
    }
    void TearDown() override
    {
        if (started) {
            ShutDown(app);
        }
    }
    void Frame()
    {
        clock.now += 16;
        RunFrame(app, ClockOf(clock));
    }
    // The current screen drawn as the frame loop draws it, read back before presenting.
    PixelImage Screen()
    {
        SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
        SDL_RenderClear(app.renderer);
        DrawScreen(app);
        PixelImage image = ReadRenderer(app.renderer);
        SDL_RenderPresent(app.renderer);
        return image;
    }
    // Whether the score row of the HUD shows exactly these digits.
    ::testing::AssertionResult ShowsScore(const PixelImage& screen, int64_t score)
    {
        SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
        SDL_RenderClear(app.renderer);
        DrawText(app.renderer, FormatScoreDigits(score), 24, 122, 3, Ink);
        const PixelImage digits = ReadRenderer(app.renderer);
        int wrong = 0;
        for (int y = 122; y < 146; ++y) {
            for (int x = 0; x < 300; ++x) {
                wrong += (digits.At(x, y) == Ink) != (screen.At(x, y) == Ink);
            }
        }
        if (wrong == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << wrong << " pixels differ from " << FormatScoreDigits(score);
    }

    // Open ground beside the road, clear of the HUD and the bushes.
    int groundX = 0;
    int groundW = 0;
    int carX = 0;
    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

TEST_F(PlayedRunDraw, FromTheTitleMenuToGameOver)
{
    PushKey(SDL_SCANCODE_RETURN); // NEW GAME
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPlaying);
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    ASSERT_EQ(app.game.screenState, ScreenPlaying);
    PixelImage screen = Screen();
    EXPECT_TRUE(ShowsScore(screen, app.game.Score));
    EXPECT_GT(screen.Count(CarBlue, carX - 20, 650, 41, 41), 20) << "the car at its start";

    app.game.Score = 4321;
    Frame();
    screen = Screen();
    EXPECT_TRUE(ShowsScore(screen, app.game.Score));
    EXPECT_FALSE(ShowsScore(screen, 4320));

    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPaused);
    screen = Screen();
    // The run stays in the picture under whatever the pause panel covers.
    EXPECT_LT(screen.Count(Black, groundX, 230, groundW, 490), groundW * 490 / 2);

    PushKey(SDL_SCANCODE_RETURN); // RESUME
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPlaying);

    app.game.Player.Stocks = 0;
    app.game.InvulnerabilityTimer = 0.0f;
    app.game.InvincibilityPowerTimer = 0.0f;
    DamagePlayer(app.game, 1000);
    ASSERT_TRUE(app.game.playerDying);
    Frame();
    screen = Screen();
    EXPECT_EQ(screen.Count(CarBlue, carX - 40, 630, 81, 81), 0) << "no car while dying";
    for (int i = 0; i < 120 && app.game.screenState == ScreenPlaying; ++i) {
        Frame();
    }
    ASSERT_EQ(app.game.screenState, ScreenGameOver);
    screen = Screen();
    EXPECT_LT(screen.Count(Black, groundX, 230, groundW, 490), groundW * 490 / 2);
    EXPECT_EQ(screen.Count(CarBlue, carX - 40, 630, 81, 81), 0) << "no car after game over";
}

// The options opened from pause cover the whole canvas and give the run back as it was.
TEST_F(PlayedRunDraw, OptionsFromPauseCoverTheRunAndGiveItBack)
{
    PushKey(SDL_SCANCODE_RETURN); // NEW GAME
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPaused);
    const int64_t score = app.game.Score;
    const float playerX = app.game.Player.X;
    const size_t enemies = app.game.Enemies.size();

    PushKey(SDL_SCANCODE_DOWN);
    PushKey(SDL_SCANCODE_RETURN); // OPTIONS
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenOptions);
    PushKey(SDL_SCANCODE_RETURN); // CONTROLS
    Frame();
    ASSERT_EQ(app.game.optionsPage, PageControls);
    PixelImage screen = Screen();
    // Black and the options' greys alone: nothing of the run shows.
    int other = 0;
    for (const PackedColor pixel : screen.pixels) {
        const bool grey = PackedRed(pixel) == PackedGreen(pixel) && PackedGreen(pixel) == PackedBlue(pixel);
        other += !grey && pixel != MakePackedColor(105, 175, 255);
    }
    EXPECT_EQ(other, 0);

    PushKey(SDL_SCANCODE_ESCAPE);
    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    ASSERT_EQ(app.game.screenState, ScreenPaused);
    EXPECT_EQ(app.game.Score, score);
    EXPECT_EQ(app.game.Player.X, playerX);
    EXPECT_EQ(app.game.Enemies.size(), enemies);
    screen = Screen();
    EXPECT_LT(screen.Count(Black, groundX, 230, groundW, 490), groundW * 490 / 2);
    EXPECT_EQ(app.game.pauseMenuSelection, 1u) << "the panel's cursor stays on OPTIONS";
    PushKey(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_EQ(app.game.screenState, ScreenPlaying);
}

} // namespace
