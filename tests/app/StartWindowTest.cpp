// The window a start falls back to when the stored size does not fit the desktop or fails to open.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/StartWindow.h"

namespace {

TEST(StartWindow, ASizeFitsWithinTheUsableAreaOrAnUnknownOne)
{
    EXPECT_TRUE(FitsDesktop({1280, 720}, {1280, 720}));
    EXPECT_TRUE(FitsDesktop({1024, 768}, {1920, 1040}));
    EXPECT_FALSE(FitsDesktop({1281, 720}, {1280, 720}));
    EXPECT_FALSE(FitsDesktop({1920, 1080}, {1920, 1040})); // a panel takes the bottom 40 rows
    EXPECT_TRUE(FitsDesktop({32000, 18000}, {0, 0}));
    EXPECT_TRUE(FitsDesktop({32000, 18000}, {1024, 0}));
}

TEST(StartWindow, TheFallbackIsTheDefaultWindowOrTheLargestWidescreenSizeThatFits)
{
    struct Case {
        uint32_t aspectMode;
        Resolution stored;
        Resolution usable;
        Resolution chosen;
    };
    const Case cases[] = {
        {Widescreen, {3840, 2160}, {1920, 1040}, {1280, 720}},
        {Widescreen, {32000, 18000}, {1280, 720}, {1280, 720}}, // exactly the usable area
        {Widescreen, {1920, 1080}, {1024, 768}, {960, 540}},
        {Widescreen, {1920, 1080}, {1279, 1024}, {960, 540}},
        {Widescreen, {1920, 1080}, {1024, 500}, {800, 450}},
        {Widescreen, {1920, 1080}, {600, 400}, {640, 360}}, // nothing fits: the smallest
        {Widescreen, {1920, 1080}, {0, 0}, {1280, 720}},    // the desktop could not be read
        {Classic4x3, {1920, 1440}, {1280, 984}, {1280, 720}},
        {Classic4x3, {1600, 1200}, {1024, 768}, {960, 540}},
    };
    for (const Case& c : cases) {
        Game game;
        game.AspectMode = c.aspectMode;
        game.resolutions.assign(1, c.stored);
        game.resolutionIndex = 0;
        EXPECT_TRUE(SelectFallbackWindow(game, c.usable)) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(game.AspectMode, Widescreen);
        EXPECT_EQ(SelectedResolution(game).width, c.chosen.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(SelectedResolution(game).height, c.chosen.height) << c.usable.width << "x" << c.usable.height;
    }
}

TEST(StartWindow, NoFallbackFromTheFallbackItself)
{
    Game game; // widescreen, the default window selected
    EXPECT_FALSE(SelectFallbackWindow(game, {1920, 1040}));
    EXPECT_FALSE(SelectFallbackWindow(game, {0, 0}));
    game.resolutions = {{640, 360}, {960, 540}};
    game.resolutionIndex = 1;
    EXPECT_FALSE(SelectFallbackWindow(game, {1024, 768}));
    EXPECT_EQ(game.resolutions.size(), 2u);

    // The same size in 4:3 mode is not the fallback: the mode changes.
    game.AspectMode = Classic4x3;
    EXPECT_TRUE(SelectFallbackWindow(game, {1024, 768}));
    EXPECT_EQ(game.AspectMode, Widescreen);
}

} // namespace
