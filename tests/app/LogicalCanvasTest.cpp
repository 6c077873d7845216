/*
 * Checks how a window size and an aspect mode become the logical canvas width, which sizes each
 * mode accepts, and how resolution indices and sizes are looked up in both directions. The width
 * cases go through the global LogicalWidth and must put it back, while the index tests work on a
 * local Game. An empty resolution list in that Game selects the built-in table of its aspect mode;
 * a filled list replaces the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LogicalCanvas.h"

namespace {

struct WidthCase {
    uint32_t aspectMode;
    int32_t w;
    int32_t h;
    int32_t expectedWidth;
};

class LogicalWidthTest : public testing::TestWithParam<WidthCase> {};

// EXPECT_EQ does not leave the test on a mismatch, so the last call still restores the 1280 wide
// canvas that later tests in the same process may count on.
TEST_P(LogicalWidthTest, FollowsAspectModeAndRatio)
{
    const WidthCase c = GetParam();
    UpdateLogicalWidth(c.aspectMode, c.w, c.h);
    EXPECT_EQ(LogicalWidth, c.expectedWidth) << c.w << "x" << c.h;
    UpdateLogicalWidth(Widescreen, 1280, 720);
}

// The widths belong to a canvas 720 high: 3:2 gives 1080, 16:10 gives 1152, 32:9 gives 2560. The
// three ultra-wide sizes differ slightly in ratio but share 1728, which is 720 * 2.4. 1280x1024 is
// 5:4 and gets 1280, and Classic4x3 gives 960 even on a 1920x1080 window.
INSTANTIATE_TEST_SUITE_P(Table, LogicalWidthTest,
                         testing::Values(WidthCase{Widescreen, 1366, 768, 1280}, WidthCase{Widescreen, 1920, 1080, 1280},
                                         WidthCase{Widescreen, 2560, 1080, 1728}, WidthCase{Widescreen, 3440, 1440, 1728},
                                         WidthCase{Widescreen, 3840, 1600, 1728}, WidthCase{Widescreen, 5120, 1440, 2560},
                                         WidthCase{Widescreen, 2160, 1440, 1080}, WidthCase{Widescreen, 3000, 2000, 1080},
                                         WidthCase{Widescreen, 1280, 800, 1152}, WidthCase{Widescreen, 2880, 1800, 1152},
                                         WidthCase{Widescreen, 1280, 1024, 1280}, WidthCase{Classic4x3, 1024, 768, 960},
                                         WidthCase{Classic4x3, 1920, 1080, 960},
                                         // Any value other than Classic4x3 is widescreen.
                                         WidthCase{7, 5120, 1440, 2560}),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                             // The Mode7 ending keeps the last case apart from the Widescreen case
                             // of the same size; gtest refuses duplicate names.
                             const WidthCase& c = info.param;
                             return std::string(c.aspectMode == Classic4x3 ? "Classic" : "Wide") + std::to_string(c.w) +
                                    "x" + std::to_string(c.h) + (c.aspectMode > 1 ? "Mode" + std::to_string(c.aspectMode) : "");
                         });

TEST(AspectMatches, ToleranceAndBadSizes)
{
    // 1366x768 is only nearly 16:9: 1366 * 9 = 12294 against 768 * 16 = 12288, so a test for
    // equality would refuse it.
    EXPECT_TRUE(AspectMatches(1366, 768, 16, 9));
    EXPECT_TRUE(AspectMatches(1024, 768, 4, 3));
    EXPECT_FALSE(AspectMatches(1280, 1024, 4, 3));
    EXPECT_FALSE(AspectMatches(0, 768, 4, 3));
    EXPECT_FALSE(AspectMatches(1024, -1, 4, 3));
    // Small sizes use a tolerance of 1.
    EXPECT_TRUE(AspectMatches(4, 3, 4, 3));
    // 5 * 3 = 15 against 3 * 4 = 12 is 3 apart, more than the tolerance of 1.
    EXPECT_FALSE(AspectMatches(5, 3, 4, 3));
}

TEST(AspectMatches, HugeSizesFromAFileDoNotOverflow)
{
    // 32-bit products would wrap here and could match by accident.
    EXPECT_TRUE(AspectMatches(2000000000, 1125000000, 16, 9));
    EXPECT_FALSE(AspectMatches(2147483647, 1, 16, 9));
    // In 32 bits 2147483647 * 64 would wrap to -64, close to the 27 of the other product.
    EXPECT_FALSE(AspectMatches(1, 2147483647, 64, 27));
}

TEST(IsResolutionAllowed, ByMode)
{
    // 5:4 belongs to neither mode.
    EXPECT_FALSE(IsResolutionAllowed(Classic4x3, 1280, 1024));
    EXPECT_FALSE(IsResolutionAllowed(Widescreen, 1280, 1024));
    EXPECT_TRUE(IsResolutionAllowed(Classic4x3, 1600, 1200));
    EXPECT_FALSE(IsResolutionAllowed(Classic4x3, 1920, 1080));
    for (const Resolution& r : WidescreenResolutions) {
        EXPECT_TRUE(IsResolutionAllowed(Widescreen, r.width, r.height)) << r.width << "x" << r.height;
    }
    for (const Resolution& r : ClassicResolutions) {
        EXPECT_TRUE(IsResolutionAllowed(Classic4x3, r.width, r.height)) << r.width << "x" << r.height;
        EXPECT_FALSE(IsResolutionAllowed(Widescreen, r.width, r.height)) << r.width << "x" << r.height;
    }
}

TEST(IsUltraWide, Ratios)
{
    EXPECT_TRUE(IsUltraWide(2560, 1080));
    EXPECT_TRUE(IsUltraWide(3440, 1440));
    EXPECT_TRUE(IsUltraWide(3840, 1600));
    EXPECT_FALSE(IsUltraWide(1920, 1080));
    // There is an upper bound too: 32:9 is wider than the others but is not counted as ultra-wide.
    EXPECT_FALSE(IsUltraWide(5120, 1440));
}

TEST(SelectedResolution, BuiltInTablesWhileListEmpty)
{
    Game game;
    EXPECT_EQ(SelectedResolution(game).width, 1280);
    EXPECT_EQ(SelectedResolution(game).height, 720);
    game.AspectMode = Classic4x3;
    game.resolutionIndex = 2;
    EXPECT_EQ(SelectedResolution(game).width, 960);
    // An index outside the table is clamped: 99 takes the last entry, -4 the first.
    game.resolutionIndex = 99;
    EXPECT_EQ(SelectedResolution(game).width, 1920);
    game.resolutionIndex = -4;
    EXPECT_EQ(SelectedResolution(game).width, 640);
}

TEST(SelectedResolution, ListWinsOverTable)
{
    Game game;
    game.resolutions = {{1024, 768}};
    // Clamped to the only entry, which is used although it is 4:3 and the mode was not changed to
    // Classic4x3.
    game.resolutionIndex = 3;
    EXPECT_EQ(SelectedResolution(game).width, 1024);
    EXPECT_EQ(SelectedResolution(game).height, 768);
}

TEST(FindResolutionIndex, ExactMatchAndFallbacks)
{
    Game game;
    game.resolutions = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}};
    EXPECT_EQ(FindResolutionIndex(game, 1920, 1080, 0), 3);
    // The last argument is the index to fall back on, itself clamped to the list: 7 becomes 4 and
    // -1 becomes 0.
    EXPECT_EQ(FindResolutionIndex(game, 1234, 567, 7), 4);
    EXPECT_EQ(FindResolutionIndex(game, 1234, 567, -1), 0);
    // A zero width or height goes straight to the fallback, even when the other number occurs in
    // the list.
    EXPECT_EQ(FindResolutionIndex(game, 0, 1080, 2), 2);
    EXPECT_EQ(FindResolutionIndex(game, 1920, 0, 1), 1);

    Game builtIn;
    EXPECT_EQ(FindResolutionIndex(builtIn, 5120, 1440, 3), 20);
    builtIn.AspectMode = Classic4x3;
    EXPECT_EQ(FindResolutionIndex(builtIn, 1280, 720, 2), 2);
    EXPECT_EQ(FindResolutionIndex(builtIn, 1024, 768, 2), 3);
}

} // namespace
