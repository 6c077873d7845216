// The scrolling background: tiles, ground, road with bridge rails, and roadside bushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Road.h"
#include "gfx/Primitives.h"
#include "gfx/RoadDraw.h"
#include "gfx/SpriteDraw.h"
#include "tests/gfx/PlayCanvas.h"

namespace {

const PackedColor Black = MakePackedColor(0, 0, 0);
const PackedColor Red = MakePackedColor(255, 0, 0);
// Neither grey occurs in the palettes of the two road tiles, so a rail or post pixel cannot be
// mistaken for road.
const PackedColor RailGrey = MakePackedColor(128, 135, 144);
const PackedColor PostGrey = MakePackedColor(170, 178, 188);

class RoadDrawTest : public PlayCanvasTest {
protected:
    // Logical and output widths are equal, so one drawing unit is one pixel and the expected
    // numbers can be read straight off the image.
    void SetUp() override { Open(1280, 720, 1280); }
    Game game;
};

// A tile cell is 16 pixels wide and is drawn at scale 2, so the pattern repeats every 32 pixels.
// An offset of -0.5 is floored to -1 before it wraps to 31, so it gives the same phase as -1.
TEST_F(RoadDrawTest, TilePhaseFollowsTheOffsetModuloTheTileSize)
{
    const auto tiled = [&](float ox, float oy) {
        return Drawn([&](SDL_Renderer* r) { DrawTiled(r, SpriteRoad, 100, 100, 200, 100, ox, oy, 2.0f); });
    };
    const PixelImage base = tiled(0, 0);
    EXPECT_EQ(DifferingPixels(tiled(32, 0), base), 0) << "a whole tile of offset is phase 0";
    EXPECT_EQ(DifferingPixels(tiled(-1, 0), tiled(31, 0)), 0) << "-1 wraps to 31";
    EXPECT_EQ(DifferingPixels(tiled(-0.5f, 0), tiled(31, 0)), 0) << "the offset's floor counts";

    // Offset -1 starts the columns one pixel left of x0, so the picture moves one pixel left; an
    // offset of 5 down moves it 5 rows down. Compared where neither drawing has a tile cut by the
    // clip (the renderer samples a cut tile from its clipped part).
    const PixelImage left = tiled(-1, 0);
    const PixelImage down = tiled(0, 5);
    int shifted = 0;
    for (int y = 100; y < 200; ++y) {
        // With offset -1 the columns start at 99, 131 and so on up to 291, where the band's end at
        // 300 cuts the tile. That leaves x 131 to 290 as five tiles of full width, matched with x
        // 132 to 291 of the base.
        for (int x = 131; x < 291; ++x) {
            shifted += left.At(x, y) != base.At(x + 1, y);
        }
    }
    // Offset 5 puts whole tiles at rows 105 to 136 and 137 to 168; the next one starts at 169 and
    // would run past the band's end at 200.
    for (int y = 105; y < 169; ++y) {
        for (int x = 100; x < 292; ++x) {
            shifted += down.At(x, y) != base.At(x, y - 5);
        }
    }
    EXPECT_EQ(shifted, 0);
    EXPECT_GT(DifferingPixels(left, base), 0) << "the road tile must show a shift at all";
}

TEST_F(RoadDrawTest, EveryTileIsOneBlendedAtlasCopyOfItsCell)
{
    // Over red, so that a transparent or half-transparent tile pixel would show.
    for (SpriteId tile : {SpriteRoad, SpriteBridgeRoad, SpriteGroundSoil, SpriteGroundWater, SpriteGroundEarth,
                          SpriteGroundGrass, SpriteBushGrass}) {
        // A band of 32 x 32 at phase 0 holds exactly one tile, so DrawTiled can be compared with a
        // single copy from the atlas.
        const PixelImage tiled = Drawn([&](SDL_Renderer* r) {
            FillRect(r, 0, 0, 100, 100, Red);
            DrawTiled(r, tile, 10, 20, 32, 32, 0, 0, 2.0f);
        });
        const PixelImage copied = Drawn([&](SDL_Renderer* r) {
            FillRect(r, 0, 0, 100, 100, Red);
            const SDL_Rect clip{10, 20, 32, 32};
            SDL_SetRenderClipRect(r, &clip);
            // The copy is 33 rows high and the clip cuts the last one. The comparison is exact, so
            // a change to the height or the clipping of a tile in DrawTiled has to be matched
            // here.
            const SDL_FRect to{10, 20, 32, 33};
            SDL_RenderTexture(r, SpriteAtlas.texture, &SpriteAtlas.rects[tile], &to);
            SDL_SetRenderClipRect(r, nullptr);
        });
        EXPECT_EQ(DifferingPixels(tiled, copied, 0, 0, 100, 100), 0) << "sprite " << tile;
        // Other sprites are copied from the same texture, so a blend mode changed for a tile has
        // to be back by now, or their transparent pixels would no longer let the background
        // through.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(SpriteAtlas.texture, &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "the atlas keeps its blending";
    }
}

TEST_F(RoadDrawTest, TilesCoverTheRoundedOutBandAndNothingElse)
{
    // The road tile holds no pure red, so red pixels are untouched ones: none may be left inside
    // the rounded band, and the areas to the right, below and above must be full of them.
    const PixelImage image = Drawn([](SDL_Renderer* r) {
        FillRect(r, 0, 0, 1280, 720, MakePackedColor(255, 0, 0));
        DrawTiled(r, SpriteRoad, 0.5f, 10.25f, 10.0f, 20.0f, 0, 0, 2.0f);
    });
    // x 0.5 + 10 rounds out to columns 0..10, y 10.25 + 20 to rows 10..30.
    EXPECT_EQ(image.Count(Red, 0, 10, 11, 21), 0);
    EXPECT_EQ(image.Count(Red, 11, 0, 60, 60), 60 * 60);
    EXPECT_EQ(image.Count(Red, 0, 31, 11, 10), 11 * 10);
    EXPECT_EQ(image.Count(Red, 0, 0, 11, 10), 11 * 10);
}

TEST_F(RoadDrawTest, TilingLeavesTheClipAsItFoundIt)
{
    const SDL_Rect callerClip{5, 6, 70, 80};
    SDL_SetRenderClipRect(renderer(), &callerClip);
    DrawTiled(renderer(), SpriteGroundGrass, 0, 0, 300, 300, 0, 0, 2.0f);
    SDL_Rect after{};
    EXPECT_TRUE(SDL_RenderClipEnabled(renderer()));
    SDL_GetRenderClipRect(renderer(), &after);
    EXPECT_EQ(after.x, 5);
    EXPECT_EQ(after.y, 6);
    EXPECT_EQ(after.w, 70);
    EXPECT_EQ(after.h, 80);

    // Having no clip is a state of its own: leaving a rectangle enabled, even one as large as the
    // canvas, would fail here.
    SDL_SetRenderClipRect(renderer(), nullptr);
    DrawTiled(renderer(), SpriteGroundGrass, 0, 0, 300, 300, 0, 0, 2.0f);
    EXPECT_FALSE(SDL_RenderClipEnabled(renderer()));
}

struct EmptyBandCase {
    const char* name;
    std::function<void(SDL_Renderer*, const Game&)> draw;
};

class RoadEmptyBandTest : public RoadDrawTest, public testing::WithParamInterface<EmptyBandCase> {};

TEST_P(RoadEmptyBandTest, DrawsNothing)
{
    StartEmptyRun(game);
    game.RoadScroll = 30.0f;
    const PixelImage image = Drawn([&](SDL_Renderer* r) { GetParam().draw(r, game); });
    EXPECT_EQ(image.Count(Black, 0, 0, image.width, image.height), image.width * image.height);
}

// Three kinds of nothing to draw: bands without area or tiles of size 0, bands wholly above or
// below the 720 rows, and themes without bushes. BushesHeightZero sits on y 14, where BushTest
// expects the first left bush, so a band without height draws nothing even when a centre lies
// right on it.
INSTANTIATE_TEST_SUITE_P(
    Bands, RoadEmptyBandTest,
    testing::Values(
        EmptyBandCase{"TiledWidthZero", [](SDL_Renderer* r, const Game&) { DrawTiled(r, SpriteRoad, 0, 0, 0, 50, 0, 0, 2); }},
        EmptyBandCase{"TiledNegativeHeight",
                      [](SDL_Renderer* r, const Game&) { DrawTiled(r, SpriteRoad, 0, 50, 50, -3, 0, 0, 2); }},
        EmptyBandCase{"TiledScaleZero", [](SDL_Renderer* r, const Game&) { DrawTiled(r, SpriteRoad, 0, 0, 50, 50, 0, 0, 0); }},
        EmptyBandCase{"GroundHeightZero",
                      [](SDL_Renderer* r, const Game& g) { DrawGround(r, g, ThemeWater, 180, 180, 1, 2); }},
        EmptyBandCase{"GroundUpsideDown", [](SDL_Renderer* r, const Game& g) { DrawGround(r, g, ThemeSoil, 300, 200, 1, 2); }},
        EmptyBandCase{"RoadHeightZero", [](SDL_Renderer* r, const Game& g) { DrawRoad(r, g, ThemeWater, 0, 0, 2, 1.4f); }},
        EmptyBandCase{"BushesHeightZero",
                      [](SDL_Renderer* r, const Game&) { DrawRoadsideBushes(r, ThemeGrass, 0, 14, 14); }},
        EmptyBandCase{"BridgeAboveTheCanvas",
                      [](SDL_Renderer* r, const Game& g) { DrawRoad(r, g, ThemeWater, -200, -40, 2, 1.4f); }},
        EmptyBandCase{"BridgeBelowTheCanvas",
                      [](SDL_Renderer* r, const Game& g) { DrawRoad(r, g, ThemeWater, 760, 900, 2, 1.4f); }},
        EmptyBandCase{"BushesBelowTheCanvas",
                      [](SDL_Renderer* r, const Game&) { DrawRoadsideBushes(r, ThemeEarth, 0, 720, 1000); }},
        EmptyBandCase{"SoilHasNoBushes", [](SDL_Renderer* r, const Game&) { DrawRoadsideBushes(r, ThemeSoil, 0, 0, 720); }},
        EmptyBandCase{"WaterHasNoBushes",
                      [](SDL_Renderer* r, const Game&) { DrawRoadsideBushes(r, ThemeWater, 0, 0, 720); }}),
    [](const testing::TestParamInfo<EmptyBandCase>& info) { return std::string(info.param.name); });

struct GroundCase {
    const char* name;
    int logicalWidth;
    RoadTheme theme;
    SpriteId tile;
    float gameTime;
    int32_t flow;
    float top;
    float leftOffset; // expected sideways tile offsets
    float rightOffset;
};

class GroundTest : public PlayCanvasTest, public testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, TilesTheThemesGroundBesideTheRoad)
{
    const GroundCase& c = GetParam();
    Open(c.logicalWidth, 720, c.logicalWidth);
    Game game;
    StartEmptyRun(game);
    game.GameTime = c.gameTime;
    game.RoadScroll = 45.5f;
    const PixelImage ground =
        Drawn([&](SDL_Renderer* r) { DrawGround(r, game, c.theme, c.top, 720, c.flow, 2.0f); });
    const auto expected = [&](float leftOffset, float rightOffset) {
        return Drawn([&](SDL_Renderer* r) {
            const float h = 720 - c.top;
            // Starting at c.top with offset RoadScroll - c.top ties the tiles to the scroll and
            // not to the band: for top 180 and scroll 45.5 the offset is -134.5, and 180 - 134.5
            // is 45.5 again. Two bands that meet therefore keep one continuous pattern.
            DrawTiled(r, c.tile, 0, c.top, RoadLeft(), h, leftOffset, game.RoadScroll - c.top, 2.0f);
            DrawTiled(r, c.tile, RoadRight(), c.top, float(c.logicalWidth) - RoadRight(), h, rightOffset,
                      game.RoadScroll - c.top, 2.0f);
        });
    };
    EXPECT_EQ(DifferingPixels(ground, expected(c.leftOffset, c.rightOffset)), 0);
    if (c.theme == ThemeWater) {
        EXPECT_GT(DifferingPixels(ground, expected(c.leftOffset + 2, c.rightOffset + 2)), 0)
            << "a two-pixel shift of the water must be visible";
    }
    EXPECT_EQ(ground.Count(Black, int(RoadLeft()), int(c.top), 320, int(720 - c.top)), 320 * int(720 - c.top));
}

// Soil, earth and grass are expected at sideways offset 0 although the time is 3, and theme value
// 7 falls back to soil. The water offsets are all even, because the movement is rounded in cell
// pixels and then doubled by the scale.
INSTANTIATE_TEST_SUITE_P(
    Themes, GroundTest,
    testing::Values(GroundCase{"Soil", 1280, ThemeSoil, SpriteGroundSoil, 3.0f, 1, 0, 0, 0},
                    GroundCase{"EarthStandsStill", 1280, ThemeEarth, SpriteGroundEarth, 3.0f, -1, 0, 0, 0},
                    GroundCase{"Grass960", 960, ThemeGrass, SpriteGroundGrass, 3.0f, 1, 0, 0, 0},
                    GroundCase{"UnknownThemeIsSoil", 1280, RoadTheme(7), SpriteGroundSoil, 3.0f, 1, 0, 0, 0},
                    // 6 sin 1.35 = 5.85, halved 2.93, rounded 3, doubled.
                    GroundCase{"WaterAtTimeZero", 1280, ThemeWater, SpriteGroundWater, 0.0f, 1, 0, 0, 6},
                    GroundCase{"WaterFlowingLeft", 1280, ThemeWater, SpriteGroundWater, 1.0f, -1, 0, -12, -20},
                    GroundCase{"WaterBandTopShiftsTheWobble", 1280, ThemeWater, SpriteGroundWater, 1.0f, -1, 100, -24,
                               -18},
                    GroundCase{"Water960", 960, ThemeWater, SpriteGroundWater, 2.5f, 1, 180, 40, 42}),
    [](const testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

// Rows of one column as characters: P post, R rail, . black, ? anything else.
std::string RailColumn(const PixelImage& image, int x, int y0, int y1)
{
    std::string column;
    // Row y1 itself is left out. A road tile showing where a rail belongs comes out as '?', which
    // makes the failing rows easy to find in the printed string.
    for (int y = y0; y < y1; ++y) {
        const PackedColor c = image.At(x, y);
        column += c == PostGrey ? 'P' : c == RailGrey ? 'R' : c == Black ? '.' : '?';
    }
    return column;
}

// Rails over the band with 4-row posts every 28 rows from the given first post.
std::string ExpectedRail(int firstPost, int y0, int y1)
{
    std::string column;
    for (int y = y0; y < y1; ++y) {
        // The remainder is taken twice because % keeps the sign of a negative number: for y 0 and
        // first post 2, -2 % 28 is -2, and adding 28 gives 26, a rail row just above the post.
        const int sincePost = ((y - firstPost) % 28 + 28) % 28;
        column += sincePost < 4 ? 'P' : 'R';
    }
    return column;
}

TEST_F(RoadDrawTest, BridgeRailsCarryPostsThatScrollWithTheRoad)
{
    StartEmptyRun(game);
    // Posts repeat every 28 rows from the scroll, so scroll 30 puts the first visible one at 30 -
    // 28 = 2 and the next at 30, 58, 86 and so on.
    game.RoadScroll = 30.0f;
    const PixelImage image = Drawn([&](SDL_Renderer* r) { DrawRoad(r, game, ThemeWater, 0, 720, 2, 1.4f); });
    // Rails 7 wide, 7 in from each edge: 487..493 and 786..792 at W 1280.
    for (int x : {487, 490, 493, 786, 792}) {
        EXPECT_EQ(RailColumn(image, x, 0, 720), ExpectedRail(2, 0, 720)) << "column " << x;
    }
    for (int x : {486, 494, 785, 793}) {
        EXPECT_EQ(image.Count(RailGrey, x, 0, 1, 720) + image.Count(PostGrey, x, 0, 1, 720), 0) << "column " << x;
    }
}

TEST_F(RoadDrawTest, RailsAndPostsStopAtTheBandEdges)
{
    StartEmptyRun(game);
    game.RoadScroll = 30.0f;
    const PixelImage top = Drawn([&](SDL_Renderer* r) { DrawRoad(r, game, ThemeWater, 0, 88, 2, 1.4f); });
    // The post at 86 is cut to two rows by the band's bottom.
    EXPECT_EQ(RailColumn(top, 490, 80, 92), "RRRRRRPP....");
    const PixelImage bottom = Drawn([&](SDL_Renderer* r) { DrawRoad(r, game, ThemeWater, 172, 720, 2, 1.4f); });
    // The post at 170 keeps its last two rows.
    EXPECT_EQ(RailColumn(bottom, 490, 168, 180), "....PPRRRRRR");
    // The first post is still counted from row 2 although the band starts at 172. Posts follow the
    // scroll and not the band's top, so the rails of bands that meet line up.
    EXPECT_EQ(RailColumn(bottom, 490, 172, 720), ExpectedRail(2, 172, 720));
}

TEST_F(RoadDrawTest, OnlyWaterHasABridge)
{
    StartEmptyRun(game);
    for (RoadTheme theme : {ThemeSoil, ThemeEarth, ThemeGrass}) {
        const PixelImage road = Drawn([&](SDL_Renderer* r) { DrawRoad(r, game, theme, 0, 720, 2, 1.4f); });
        // The reference uses tile offset 0, so it depends on StartEmptyRun leaving RoadScroll at a
        // whole number of tiles.
        const PixelImage tiles = Drawn([&](SDL_Renderer* r) { DrawTiled(r, SpriteRoad, RoadLeft(), 0, 320, 720, 0, 0, 2); });
        EXPECT_EQ(DifferingPixels(road, tiles), 0) << "theme " << theme;
    }
}

struct BushCase {
    const char* name;
    RoadTheme theme;
    SpriteId bush;
    float top;
    float bottom;
    std::vector<float> left; // drawn centres
    std::vector<float> right;
};

class BushTest : public PlayCanvasTest, public testing::WithParamInterface<BushCase> {};

TEST_P(BushTest, BushesWhoseCentresLieInTheBandAreDrawnWhole)
{
    const BushCase& c = GetParam();
    Open(1280, 720, 1280);
    const PixelImage bushes = Drawn([&](SDL_Renderer* r) { DrawRoadsideBushes(r, c.theme, 0.0f, c.top, c.bottom); });
    const PixelImage expected = Drawn([&](SDL_Renderer* r) {
        for (float y : c.left) {
            DrawSprite(r, c.bush, RoadLeft() - 25.2f, y, 25.2f, 25.2f);
        }
        for (float y : c.right) {
            DrawSprite(r, c.bush, RoadRight() + 25.2f, y, 25.2f, 25.2f);
        }
    });
    EXPECT_EQ(DifferingPixels(bushes, expected), 0);
    // Two blank images would match as well, so the bushes must also differ from an empty drawing.
    EXPECT_GT(DifferingPixels(bushes, Drawn([](SDL_Renderer*) {})), 0);
}

// The centres fit a step of 72.8 rows rounded to whole pixels: 14, 86.8, 159.6 and 232.4 give 14,
// 87, 160 and 232, and the right side starts 20 rows lower. The last two cases meet at row 20: the
// bush at 14 belongs to the upper band, which draws it whole across the border, and the lower band
// does not draw it again.
INSTANTIATE_TEST_SUITE_P(
    Rows, BushTest,
    testing::Values(BushCase{"GrassWholeCanvas", ThemeGrass, SpriteBushGrass, 0, 720,
                             {14, 87, 160, 232, 305, 378, 451, 524, 596, 669},
                             {34, 106, 179, 252, 325, 398, 470, 543, 616, 689}},
                    BushCase{"EarthWholeCanvas", ThemeEarth, SpriteBushEarth, 0, 720,
                             {14, 87, 160, 232, 305, 378, 451, 524, 596, 669},
                             {34, 106, 179, 252, 325, 398, 470, 543, 616, 689}},
                    BushCase{"TopStripKeepsTheBushThatReachesOut", ThemeGrass, SpriteBushGrass, 0, 20, {14}, {}},
                    BushCase{"BandFromTwentyLeavesItOut", ThemeGrass, SpriteBushGrass, 20, 200, {87, 160}, {34, 106, 179}}),
    [](const testing::TestParamInfo<BushCase>& info) { return std::string(info.param.name); });

// The value is floored first and then wrapped into 0 to period - 1: -0.25 becomes -1 and then 31,
// 64.9 becomes 64 and then 0. 3.0e9 is past the range of a 32-bit int and must still give
// 3000000000 % 28 = 4, while NaN and infinity give 0.
TEST_F(RoadDrawTest, WrapPhaseIsTheFloorModuloThePeriod)
{
    EXPECT_EQ(WrapPhase(100.0f, 62), 38);
    EXPECT_EQ(WrapPhase(-1.0f, 32), 31);
    EXPECT_EQ(WrapPhase(-0.25f, 32), 31);
    EXPECT_EQ(WrapPhase(64.9f, 32), 0);
    EXPECT_EQ(WrapPhase(3.0e9f, 28), int(3000000000LL % 28));
    EXPECT_EQ(WrapPhase(std::numeric_limits<float>::quiet_NaN(), 28), 0);
    EXPECT_EQ(WrapPhase(std::numeric_limits<float>::infinity(), 28), 0);
}

} // namespace
