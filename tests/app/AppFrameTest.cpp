// The frame loop driven by a fake clock over a headless window.
#include <gtest/gtest.h>

#include "app/App.h"
#include "support/Headless.h"

namespace {

class AppFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
        app.window = canvas.window();
        app.renderer = canvas.renderer();
    }
    void TearDown() override
    {
        // The canvas owns the window and renderer.
        app.window = nullptr;
        app.renderer = nullptr;
    }

    SdlSession sdl;
    // A small output keeps thousands of frames quick.
    HeadlessCanvas canvas{160, 90, 1280};
    App app;
    FakeClock fake;
};

TEST_F(AppFrameTest, WithoutVsyncEachFrameLastsEightMilliseconds)
{
    const FrameClock clock = ClockOf(fake);
    app.game.vsyncActive = false;
    RunFrame(app, clock);
    RunFrame(app, clock);
    EXPECT_EQ(fake.delays, (std::vector<uint32_t>{8, 8}));
}

TEST_F(AppFrameTest, CreditsScrollWithTheTimeStepAndEndOnTheirOwn)
{
    const FrameClock clock = ClockOf(fake);
    app.game.screenState = ScreenCredits;
    app.game.resetFrameTimer = true;
    app.lastTicks = 0;
    fake.now = 5000; // a long stall before the first frame: its step is 0 after the reset
    RunFrame(app, clock);
    EXPECT_FLOAT_EQ(app.game.creditsScroll, 0.0f);

    // Each further frame lasts the 8 ms cap, so the step is 0.008 s.
    RunFrame(app, clock);
    EXPECT_NEAR(app.game.creditsScroll, 42.0f * 0.008f, 1e-4f);

    int frames = 2;
    while (app.game.screenState == ScreenCredits && frames < 10000) {
        RunFrame(app, clock);
        ++frames;
    }
    EXPECT_EQ(app.game.screenState, ScreenMainMenu);
    EXPECT_FLOAT_EQ(app.game.creditsScroll, 0.0f);
    EXPECT_NEAR(frames * 0.008, 1090.0 / 42.0, 0.02);
}

TEST_F(AppFrameTest, AStallIsClampedToTheLargestStep)
{
    const FrameClock clock = ClockOf(fake);
    app.game.screenState = ScreenCredits;
    app.lastTicks = 1000;
    fake.now = 3000;
    RunFrame(app, clock);
    EXPECT_NEAR(app.game.creditsScroll, 42.0f * 0.033f, 1e-4f);
}

TEST_F(AppFrameTest, QuitEventStopsTheLoopAfterThisFrame)
{
    const FrameClock clock = ClockOf(fake);
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&quit));
    RunFrame(app, clock);
    EXPECT_FALSE(app.game.running);
    // The frame was still finished: its cap ran.
    EXPECT_EQ(fake.delays.size(), 1u);
}

} // namespace
