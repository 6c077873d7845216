/*
 * Checks the per-frame helpers of the main loop without a window or real waiting. Time comes in as
 * plain millisecond counts or from a fake clock that records the requested delays, so each result
 * is exact. The credits are scrolled by calling their step function with a fixed frame time until
 * the screen state changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/FrameLoop.h"
#include "support/Headless.h"

namespace {

TEST(FrameTimeStep, ClampsLongGapsAndResetsAfterDisplayChange)
{
    Game game;
    uint64_t last = 1000;
    EXPECT_FLOAT_EQ(FrameTimeStep(game, last, 3000), 0.033f);
    last = 1000;
    EXPECT_FLOAT_EQ(FrameTimeStep(game, last, 1016), 0.016f);

    game.resetFrameTimer = true;
    last = 1000;
    // A pending reset wins over the clamp: the 4000 ms gap yields 0 rather than 0.033, and last
    // still moves to now.
    EXPECT_FLOAT_EQ(FrameTimeStep(game, last, 5000), 0.0f);
    EXPECT_FALSE(game.resetFrameTimer);
    EXPECT_EQ(last, 5000u);
}

struct CapCase {
    bool vsync;
    uint64_t frameMilliseconds;
    std::vector<uint32_t> expectedDelays;
};

class FrameCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(FrameCapTest, SleepsOnlyWithoutVsync)
{
    const CapCase c = GetParam();
    Game game;
    game.vsyncActive = c.vsync;
    FakeClock fake;
    fake.now = 100 + c.frameMilliseconds;
    CapFrame(game, ClockOf(fake), 100);
    EXPECT_EQ(fake.delays, c.expectedDelays);
}

// Without vsync a frame is filled up to 8 ms: 3 ms of work leaves a delay of 5, and from 8 ms on
// no delay is requested.
INSTANTIATE_TEST_SUITE_P(Table, FrameCapTest,
                         testing::Values(CapCase{false, 3, {5}}, CapCase{false, 0, {8}}, CapCase{false, 7, {1}},
                                         CapCase{false, 8, {}}, CapCase{false, 20, {}}, CapCase{true, 3, {}}),
                         [](const testing::TestParamInfo<CapCase>& info) {
                             return std::string(info.param.vsync ? "Vsync" : "NoVsync") +
                                    std::to_string(info.param.frameMilliseconds) + "ms";
                         });

TEST(Credits, ReturnToMenuOnceThePassedEnd)
{
    Game game;
    game.screenState = ScreenCredits;
    game.mainMenuSelection = 2;
    int frames = 0;
    while (game.screenState == ScreenCredits && frames < 100000) {
        AdvanceCredits(game, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_FLOAT_EQ(game.creditsScroll, 0.0f);
    EXPECT_EQ(game.mainMenuSelection, 2u);
    // 1090 px at 42 px/s is about 26 s.
    EXPECT_NEAR(frames / 60.0, 1090.0 / 42.0, 0.05);
}

TEST(Credits, ExactlyAtTheEndStays)
{
    Game game;
    game.screenState = ScreenCredits;
    game.creditsScroll = 1090.0f;
    // A zero step keeps the scroll at exactly 1090, so the end must be passed, not just reached.
    AdvanceCredits(game, 0.0f);
    EXPECT_EQ(game.screenState, ScreenCredits);
}

} // namespace
