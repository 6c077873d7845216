// The playing screen's layers: background bands, markings, entities, shots, explosions, the
// player, the READY banner and the shock wave.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/Road.h"
#include "gfx/GameplayDraw.h"
#include "gfx/Primitives.h"
#include "gfx/RoadDraw.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"
#include "tests/gfx/PlayCanvas.h"

namespace {

const PackedColor Black = MakePackedColor(0, 0, 0);
// The marking and rail colours are matched exactly, so the tests can count pixels of one part of
// the road and ignore the rest.
const PackedColor EdgeGrey = MakePackedColor(180, 185, 190);
const PackedColor DashWhite = MakePackedColor(235, 235, 235);
const PackedColor RailGrey = MakePackedColor(128, 135, 144);
const PackedColor ReadyBlue = MakePackedColor(30, 180, 255);

// The ground tiles' palettes.
const std::set<PackedColor> WaterColors = {MakePackedColor(55, 155, 205), MakePackedColor(85, 180, 225),
                                           MakePackedColor(40, 132, 186)};
const std::set<PackedColor> SoilColors = {MakePackedColor(65, 50, 28), MakePackedColor(78, 62, 37),
                                          MakePackedColor(55, 43, 24), MakePackedColor(82, 65, 39)};
const std::set<PackedColor> EarthColors = {MakePackedColor(120, 92, 58), MakePackedColor(106, 80, 50),
                                           MakePackedColor(133, 102, 66), MakePackedColor(103, 78, 48)};

// The output size in pixels and the width of the logical canvas. 640 by 360 with a logical width
// of 1280 makes one output pixel stand for two logical units.
struct Output {
    int w;
    int h;
    int logicalW;
};

class GameplayDrawTest : public PlayCanvasTest {
protected:
    // Must come before the first frame: it opens the canvas and puts the game into an empty run.
    // Tests then set just the fields they are about.
    void Start(const Output& output = {1280, 720, 1280})
    {
        Open(output.w, output.h, output.logicalW);
        StartEmptyRun(game);
    }
    // Renders the game as it stands at the time of the call, so a test changes a field and calls
    // again to get the before and after pictures.
    PixelImage Frame()
    {
        return Drawn([&](SDL_Renderer* r) { DrawGameplay(r, game); });
    }
    // The frame, then more drawn over it.
    PixelImage FrameWith(const std::function<void(SDL_Renderer*)>& more)
    {
        // Builds expected pictures. The callback paints over a finished frame, so whatever it
        // paints by hand must first be removed from the game, or it would be drawn twice.
        return Drawn([&](SDL_Renderer* r) {
            DrawGameplay(r, game);
            more(r);
        });
    }
    Game game;
};

// Rows of the ground columns 250..439 (clear of the HUD and the bushes), each as the one palette
// all its pixels belong to: 'W' water, 'S' soil, 'E' earth, '?' mixed or other.
std::string GroundRows(const PixelImage& image)
{
    std::string rows;
    for (int y = 0; y < 720; ++y) {
        // 0 means that no pixel has been seen yet. The first pixel sets the row's kind and a
        // different one turns it into '?', which sticks, because no palette's letter equals it.
        char row = 0;
        for (int x = 250; x < 440; ++x) {
            const PackedColor c = image.At(x, y);
            const char kind = WaterColors.count(c) ? 'W' : SoilColors.count(c) ? 'S' : EarthColors.count(c) ? 'E' : '?';
            row = row == 0 || row == kind ? kind : '?';
        }
        rows += row;
    }
    return rows;
}

// The split is the transition times the 720 rows, so 0.25 gives 180. The new stage's ground fills
// the rows above it and the previous stage's the rows from it down.
struct BandCase {
    const char* name;
    int32_t stage;
    int32_t previousStage;
    float transition;
    int split; // first row of the previous theme
    char above;
    char below;
};

class BackgroundBandTest : public GameplayDrawTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BackgroundBandTest, NewThemeAboveTheSplitOldBelow)
{
    const BandCase& c = GetParam();
    Start();
    game.Stage = c.stage;
    game.PreviousStage = c.previousStage;
    game.StageTransition = c.transition;
    // With the road scrolled and the clock running, the tiles are away from their starting
    // position, and each row must still hold a single palette.
    game.RoadScroll = 77.0f;
    game.GameTime = 1.3f;
    // Since the whole 720-character string is compared, a split that is off by one row fails, and
    // so does a mixed row.
    EXPECT_EQ(GroundRows(Frame()), std::string(size_t(c.split), c.above) + std::string(size_t(720 - c.split), c.below));
}

// Stage 1 is soil, 2 and 3 are water, 4 is earth, and 10 is soil again. A transition of 7 is cut
// to 1 and puts the split at 720. Stages 2 and 3 share a theme, so they make one band in spite of
// the 0.25. Stage 9 has none of the three palettes, hence the '?'.
INSTANTIATE_TEST_SUITE_P(
    Transitions, BackgroundBandTest,
    testing::Values(BandCase{"QuarterWayWaterOverSoil", 2, 1, 0.25f, 180, 'W', 'S'},
                    BandCase{"JustBegunShowsOnlyTheOldTheme", 2, 1, 0.0f, 0, 'W', 'S'},
                    BandCase{"CompleteShowsOnlyTheNewTheme", 2, 1, 1.0f, 720, 'W', 'S'},
                    BandCase{"BeyondOneCountsAsComplete", 2, 1, 7.0f, 720, 'W', 'S'},
                    BandCase{"HalfWayEarthOverWater", 4, 3, 0.5f, 360, 'E', 'W'},
                    BandCase{"SameThemeIsOneBand", 3, 2, 0.25f, 720, 'W', 'W'},
                    BandCase{"StageTenIsSoilAgain", 10, 9, 0.5f, 360, 'S', '?'}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayDrawTest, EachBandFlowsItsOwnWay)
{
    Start();
    // Earth comes in above row 360 and the water of stage 3 remains below it. The two flow
    // directions differ, so the lower band shows which of them was used.
    game.Stage = 4;
    game.PreviousStage = 3;
    game.StageTransition = 0.5f;
    game.GameTime = 1.0f;
    game.WaterFlowDirection = 1;
    game.PreviousWaterFlowDirection = -1;
    const PixelImage frame = Frame();
    const auto water = [&](int32_t flow) {
        return Drawn([&](SDL_Renderer* r) { DrawGround(r, game, ThemeWater, 360, 720, flow, 2.0f); });
    };
    EXPECT_EQ(DifferingPixels(frame, water(-1), 250, 360, 190, 360), 0);
    // The opposite flow must give another picture; otherwise the comparison above would pass
    // whichever direction was used.
    EXPECT_GT(DifferingPixels(frame, water(+1), 250, 360, 190, 360), 0);
}

TEST_F(GameplayDrawTest, SameThemeUsesTheCurrentFlow)
{
    Start();
    game.Stage = 3;
    game.PreviousStage = 2;
    game.StageTransition = 0.25f;
    game.GameTime = 1.0f;
    game.WaterFlowDirection = -1;
    game.PreviousWaterFlowDirection = 1;
    // One stretch of water over the full height with the current flow, -1. Using the previous
    // direction for any part of the frame would leave differing pixels.
    const PixelImage water =
        Drawn([&](SDL_Renderer* r) { DrawGround(r, game, ThemeWater, 0, 720, -1, 2.0f); });
    EXPECT_EQ(DifferingPixels(Frame(), water, 250, 0, 190, 720), 0);
}

TEST_F(GameplayDrawTest, BridgeRailsOnlyInTheWaterBand)
{
    Start();
    game.Stage = 4;
    game.PreviousStage = 3;
    game.StageTransition = 0.5f;
    game.playerDying = true;
    const PixelImage frame = Frame();
    // The left rail's column: plain road above the split, rail (or post) below it.
    EXPECT_EQ(frame.Count(RailGrey, 490, 0, 1, 360), 0);
    // Posts interrupt the rail's colour, so more than 300 of the 360 rows are asked for and not
    // all of them.
    EXPECT_GT(frame.Count(RailGrey, 490, 360, 1, 360), 300);
}

// Which rows of a column are the dash colour: '#' dash, '.' not.
std::string DashColumn(const PixelImage& image, int x, int rows)
{
    std::string column;
    for (int y = 0; y < rows; ++y) {
        column += image.At(x, y) == DashWhite ? '#' : '.';
    }
    return column;
}

// A dash is 34 rows and the gap after it 28, so the pattern repeats every 62. A first dash between
// -62 and -1 keeps the remainder in the test from going negative for any row.
struct MarkingCase {
    const char* name;
    int logicalW;
    float roadScroll;
    int firstDash; // y of the first dash, -62..-1
};

class RoadMarkingTest : public GameplayDrawTest, public testing::WithParamInterface<MarkingCase> {};

TEST_P(RoadMarkingTest, EdgesAndCentreDashes)
{
    const MarkingCase& c = GetParam();
    Start({c.logicalW, 720, c.logicalW});
    game.RoadScroll = c.roadScroll;
    game.playerDying = true; // the car would sit on the dashes
    const PixelImage frame = Frame();
    // The road is 320 wide and centred, so at W 1280 it runs from 480 to 800 and at W 960 from 320
    // to 640.
    const int left = c.logicalW / 2 - 160;
    const int right = left + 320;
    const int dashX = c.logicalW / 2 - 4; // floor(centre - 3.5)
    std::string expected;
    for (int y = 0; y < 720; ++y) {
        // With a first dash at -24, row 9 gives 33 and is still dash, row 10 gives 34 and starts
        // the gap, and row 38 gives 62, remainder 0, the next dash.
        expected += ((y - c.firstDash) % 62) < 34 ? '#' : '.';
    }
    EXPECT_EQ(DashColumn(frame, dashX, 720), expected);
    // The dash is seven columns wide, 636 to 642 at W 1280. Its first and last columns must match
    // the pattern, and the columns just outside must hold no dash colour at all.
    EXPECT_EQ(DashColumn(frame, dashX + 6, 720), expected);
    EXPECT_EQ(frame.Count(DashWhite, dashX - 1, 0, 1, 720), 0);
    EXPECT_EQ(frame.Count(DashWhite, dashX + 7, 0, 1, 720), 0);
    // Each edge line fills its four columns over the full height, without a gap. The next column
    // towards the middle must be free of the colour, so the line is no wider than four.
    EXPECT_EQ(frame.Count(EdgeGrey, left, 0, 4, 720), 4 * 720);
    EXPECT_EQ(frame.Count(EdgeGrey, right - 4, 0, 4, 720), 4 * 720);
    EXPECT_EQ(frame.Count(EdgeGrey, left + 4, 0, 1, 720) + frame.Count(EdgeGrey, right - 5, 0, 1, 720), 0);
}

// The first dash is the whole part of the scroll modulo 62, less 62: 100 gives 38 - 62 = -24, and
// 61.9 counts as 61 and gives -1. The long run gives 48 - 62 = -14, so the fraction must not upset
// the pattern at large distances.
INSTANTIATE_TEST_SUITE_P(
    Scrolls, RoadMarkingTest,
    testing::Values(MarkingCase{"Scroll100", 1280, 100.0f, -24}, MarkingCase{"ScrollZero", 1280, 0.0f, -62},
                    MarkingCase{"FractionalScroll", 1280, 61.9f, -1}, MarkingCase{"Classic960", 960, 100.0f, -24},
                    MarkingCase{"LongRun", 1280, 130000.5f, 130000 % 62 - 62}),
    [](const testing::TestParamInfo<MarkingCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayDrawTest, DashesAtHalfSizeOutput)
{
    Start({640, 360, 1280});
    game.RoadScroll = 100.0f;
    game.playerDying = true;
    const PixelImage frame = Frame();
    // Dashes at logical -24, 38, 100 ... and 34 tall: output rows 0..4, 19..35, 50..66 ...
    const std::string column = DashColumn(frame, 319, 70);
    // Logical rows halve on this output: the dash from -24 to 10 shows as rows 0 to 4, and the one
    // from 38 to 72 as rows 19 to 35. Column 319 is logical 638, inside the dash's 636 to 642.
    EXPECT_EQ(column.substr(0, 5), "#####");
    EXPECT_EQ(column.substr(5, 14), std::string(14, '.'));
    EXPECT_EQ(column.substr(19, 17), std::string(17, '#'));
    EXPECT_EQ(column.substr(36, 14), std::string(14, '.'));
}

// The timer is the time of immunity left. While it runs, its whole number of fifteenths decides:
// odd shows the car, even hides it. Once it is zero or less, the car is shown steadily.
struct BlinkCase {
    const char* name;
    float invulnerability;
    bool dying;
    ScreenState screen;
    bool shown;
};

class PlayerBlinkTest : public GameplayDrawTest, public testing::WithParamInterface<BlinkCase> {};

TEST_P(PlayerBlinkTest, CarShownOnlyWhenItShould)
{
    const BlinkCase& c = GetParam();
    Start();
    game.playerDying = true;
    // The baseline is a frame with the car hidden by the dying flag; pixels of the next frame that
    // differ from it belong to the car.
    const PixelImage without = Frame();
    game.playerDying = c.dying;
    game.screenState = c.screen;
    game.InvulnerabilityTimer = c.invulnerability;
    const PixelImage frame = Frame();
    // A 41 by 41 box around the car's starting place at (640, 670), so all that the car changes is
    // counted here.
    const int carPixels = DifferingPixels(frame, without, 620, 650, 41, 41);
    if (c.shown) {
        EXPECT_GT(carPixels, 300);
    } else {
        EXPECT_EQ(carPixels, 0);
    }
    // Every differing pixel must lie inside the car's box, so neither the timer nor the screen
    // state may alter another part of this picture.
    EXPECT_EQ(DifferingPixels(frame, without) - carPixels, 0) << "nothing else changes";
}

// 0.27 * 15 is 4.05, whole part 4, so the car is hidden. The huge timer gives 1.5e21, which fits
// no 64-bit integer, so the parity cannot come from a plain cast; floats of that size are all
// even. Pausing leaves the car in view, while dying and game over remove it.
INSTANTIATE_TEST_SUITE_P(
    Blinking, PlayerBlinkTest,
    testing::Values(BlinkCase{"NotImmune", 0.0f, false, ScreenPlaying, true},
                    BlinkCase{"NegativeTimer", -1.0f, false, ScreenPlaying, true},
                    BlinkCase{"OddFifteenth", 0.1f, false, ScreenPlaying, true},  // 1.5 -> 1
                    BlinkCase{"EvenFifteenth", 0.14f, false, ScreenPlaying, false}, // 2.1 -> 2
                    BlinkCase{"ThreeFifteenths", 0.2f, false, ScreenPlaying, true},
                    BlinkCase{"FourFifteenths", 0.27f, false, ScreenPlaying, false},
                    BlinkCase{"HugeTimerIsEven", 1.0e20f, false, ScreenPlaying, false},
                    BlinkCase{"Paused", 0.0f, false, ScreenPaused, true},
                    BlinkCase{"Dying", 0.0f, true, ScreenPlaying, false},
                    BlinkCase{"GameOver", 0.0f, false, ScreenGameOver, false}),
    [](const testing::TestParamInfo<BlinkCase>& info) { return std::string(info.param.name); });

// The two power timers are independent, so the four combinations each have a sprite. Only
// invincibility adds the pale disc behind the car.
struct PowerCase {
    const char* name;
    float invincibility;
    float dual;
    SpriteId sprite;
};

class PlayerSpriteTest : public GameplayDrawTest, public testing::WithParamInterface<PowerCase> {};

TEST_P(PlayerSpriteTest, PowersPickTheCarAndTheAura)
{
    const PowerCase& c = GetParam();
    Start();
    game.PlayerLane = 2;
    // 0.4 past the lane's centre rounds down to 575, while the 500.6 set next rounds up to 501, so
    // cutting off the fraction would fail on y.
    game.Player.X = LaneCenterX(2) + 0.4f; // drawn at the rounded position
    game.Player.Y = 500.6f;
    game.playerDying = true;
    const PixelImage withoutCar = Frame();
    game.playerDying = false;
    game.InvincibilityPowerTimer = c.invincibility;
    game.DualWeaponPowerTimer = c.dual;
    const PixelImage frame = Frame();
    const PixelImage expected = Drawn([&](SDL_Renderer* r) {
        // The flag is raised only while the road is drawn, so the frame comes without a car and
        // the car is added by hand. The power timers stay set, so whatever else they show in the
        // frame is in both pictures.
        game.playerDying = true;
        DrawGameplay(r, game);
        game.playerDying = false;
        if (c.invincibility > 0.0f) {
            // The disc goes down before the sprite, so the car covers its middle and only a rim of
            // it shows around the car.
            FillCircle(r, 575.0f, 501.0f, 18.2f, MakePackedColor(255, 235, 150, 110));
        }
        DrawSprite(r, c.sprite, 575.0f, 501.0f, 31.2f, 31.2f);
    });
    EXPECT_EQ(DifferingPixels(frame, expected), 0);
    // The car must really change the frame; two pictures that both lacked it would pass the
    // comparison above.
    EXPECT_GT(DifferingPixels(frame, withoutCar), 0);
}

INSTANTIATE_TEST_SUITE_P(Powers, PlayerSpriteTest,
                         testing::Values(PowerCase{"Plain", 0.0f, 0.0f, SpritePlayer},
                                         PowerCase{"Dual", 0.0f, 3.0f, SpritePlayerDual},
                                         PowerCase{"Invincible", 2.0f, 0.0f, SpritePlayerInvincible},
                                         PowerCase{"Both", 2.0f, 3.0f, SpritePlayerInvincibleDual}),
                         [](const testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });

// The timer counts down from 0.12. The flash's alpha is 120 plus another 120 in proportion to what
// is left, so a flash that is still running does not drop below 120.
struct FlashCase {
    const char* name;
    float hitFlash;
    int alpha; // 0: no flash
};

class HitFlashTest : public GameplayDrawTest, public testing::WithParamInterface<FlashCase> {};

TEST_P(HitFlashTest, FlashFadesFrom240To120)
{
    const FlashCase& c = GetParam();
    Start();
    game.playerDying = true;
    Enemy e;
    e.Lane = 1;
    e.X = LaneCenterX(1);
    e.Y = 200.3f;
    // Two hit points select the heavy enemy's sprite; with one or fewer the light one is drawn.
    e.Hp = 2;
    e.HitFlash = c.hitFlash;
    game.Enemies.push_back(e);
    Obstacle o;
    o.Lane = 6;
    o.X = LaneCenterX(6);
    o.Y = 300.0f;
    o.Type = ObstacleLog;
    o.Width = 34.0f;
    o.Height = 18.0f;
    o.HitFlash = c.hitFlash;
    game.Obstacles.push_back(o);
    const PixelImage frame = Frame();

    // The entities leave the game first, so the expected picture starts from an empty road and
    // gets its sprites by hand, the flash directly over its own sprite.
    game.Enemies.clear();
    game.Obstacles.clear();
    const PixelImage expected = FrameWith([&](SDL_Renderer* r) {
        const PackedColor tint = MakePackedColor(255, 60, 60, uint8_t(c.alpha));
        DrawSprite(r, SpriteLog, 705.0f, 300.0f, 34.0f * 1.3f, 18.0f * 1.3f);
        if (c.alpha > 0) {
            DrawSpriteFlash(r, SpriteLog, 705.0f, 300.0f, 34.0f * 1.3f, 18.0f * 1.3f, tint);
        }
        DrawSprite(r, SpriteEnemyHeavy, 543.0f, 200.0f, 26.0f, 26.0f);
        if (c.alpha > 0) {
            DrawSpriteFlash(r, SpriteEnemyHeavy, 543.0f, 200.0f, 26.0f, 26.0f, tint);
        }
    });
    EXPECT_EQ(DifferingPixels(frame, expected), 0);
}

// 0.06 is half of 0.12, so 120 + 60 = 180. Longer timers are held at 240, 0.001 gives 121, and at
// zero or below there is no flash at all and not one of alpha 120.
INSTANTIATE_TEST_SUITE_P(Flashes, HitFlashTest,
                         testing::Values(FlashCase{"Half", 0.06f, 180}, FlashCase{"Fresh", 0.12f, 240},
                                         FlashCase{"LongerThanFresh", 0.5f, 240}, FlashCase{"AlmostOver", 0.001f, 121},
                                         FlashCase{"None", 0.0f, 0}, FlashCase{"Negative", -0.05f, 0}),
                         [](const testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayDrawTest, EveryTypeHasItsSpriteAndSize)
{
    Start();
    game.playerDying = true;
    // The 9 is no known type and falls back to the first-aid kit. In the obstacle table below, -3
    // falls back to the barrier but keeps its own size, 40 by 14.
    const int32_t itemTypes[] = {ItemFirstAidKit, ItemBomb, ItemInvincibility, ItemDualWeapon, 9};
    const SpriteId itemSprites[] = {SpriteFirstAidKit, SpriteBomb, SpriteInvincibility, SpriteDualWeapon,
                                    SpriteFirstAidKit};
    const struct {
        int32_t type;
        float w, h;
        SpriteId sprite;
    } obstacles[] = {{ObstacleBarrier, 54, 14, SpriteBarrier},
                     {ObstacleLog, 34, 18, SpriteLog},
                     {ObstacleRock, 26, 24, SpriteRock},
                     {-3, 40, 14, SpriteBarrier}};
    for (int i = 0; i < 5; ++i) {
        Pickup p;
        p.Lane = i * 2;
        // Items take the even lanes and obstacles the odd ones, and each kind has a row of its
        // own, so no sprite hides another.
        p.X = LaneCenterX(p.Lane) - 0.3f;
        p.Y = 100.5f; // rounds away from zero
        p.Type = itemTypes[i];
        game.Items.push_back(p);
    }
    for (int i = 0; i < 4; ++i) {
        Obstacle o;
        o.Lane = i * 2 + 1;
        o.X = LaneCenterX(o.Lane);
        o.Y = 250.0f;
        o.Type = obstacles[i].type;
        o.Width = obstacles[i].w;
        o.Height = obstacles[i].h;
        game.Obstacles.push_back(o);
    }
    Enemy light;
    light.X = LaneCenterX(3);
    light.Y = 400.0f;
    light.Hp = 1;
    Enemy heavyHit = light;
    heavyHit.X = LaneCenterX(5);
    heavyHit.Hp = 0; // a heavy enemy on its last hit is drawn light
    game.Enemies = {light, heavyHit};
    const PixelImage frame = Frame();

    game.Items.clear();
    game.Obstacles.clear();
    game.Enemies.clear();
    const PixelImage expected = FrameWith([&](SDL_Renderer* r) {
        for (int i = 0; i < 5; ++i) {
            DrawSprite(r, itemSprites[i], LaneCenterX(i * 2), 101.0f, 26.0f, 26.0f);
        }
        for (int i = 0; i < 4; ++i) {
            // Obstacles are drawn 1.3 times as large as their stored width and height, so a log of
            // 34 by 18 shows as 44.2 by 23.4. Items and enemies have a fixed size of 26.
            DrawSprite(r, obstacles[i].sprite, LaneCenterX(i * 2 + 1), 250.0f, obstacles[i].w * 1.3f,
                       obstacles[i].h * 1.3f);
        }
        DrawSprite(r, SpriteEnemyLight, LaneCenterX(3), 400.0f, 26.0f, 26.0f);
        DrawSprite(r, SpriteEnemyLight, LaneCenterX(5), 400.0f, 26.0f, 26.0f);
    });
    EXPECT_EQ(DifferingPixels(frame, expected), 0);
}

// Everything stacked on one spot shows the layers in their order: pickup, obstacle, shots,
// enemy, explosion, player, HUD, READY banner, shock wave.
TEST_F(GameplayDrawTest, LayersStackInDrawingOrder)
{
    for (const Output& output : {Output{1280, 720, 1280}, Output{640, 360, 1280}}) {
        // The loop opens a second canvas within one test, so the first is closed by hand.
        // GoogleTest calls TearDown again at the end, so it has to bear repeated calls.
        TearDown();
        Start(output);
        const float x = 640.0f;
        const float y = 352.0f; // under the READY banner
        game.ReadyBanner = 1.0f;
        game.Items.push_back(Pickup{x, y, 90, 10, 4, ItemBomb});
        Obstacle o;
        o.X = x;
        o.Y = y;
        o.Type = ObstacleRock;
        o.Width = 26;
        o.Height = 24;
        game.Obstacles.push_back(o);
        game.Bullets.push_back(PlayerBullet{x - 3.0f, y, 430, 2});
        game.EnemyBullets.push_back(EnemyBullet{x + 3.0f, y, 190, 2, 10});
        Enemy e;
        e.X = x;
        e.Y = y;
        game.Enemies.push_back(e);
        game.Explosions.push_back(Explosion{x, y, 0.1f, 0.5f, 20.0f, MakePackedColor(255, 220, 100, 220)});
        game.Player.X = x;
        game.Player.Y = y + 6.0f;
        game.SpecialActive = true;
        game.SpecialTimer = 0.6f;
        const PixelImage frame = Frame();

        // Bullets are laid out in whole output pixels. At half size one of those is two logical
        // units wide, so the unit is 2 there and 1 otherwise.
        const int unit = output.w == 640 ? 2 : 1;
        const PixelImage expected = Drawn([&](SDL_Renderer* r) {
            // A separate game draws the empty road, so the test's own game can keep its entities.
            // Its car and banner are switched off, because both are added by hand at their place
            // in the stack.
            Game bare;
            StartEmptyRun(bare);
            bare.playerDying = true;
            bare.ReadyBanner = 0.0f;
            DrawGameplay(r, bare);
            DrawSprite(r, SpriteBomb, x, y, 26, 26);
            DrawSprite(r, SpriteRock, x, y, 26 * 1.3f, 24 * 1.3f);
            DrawBullet(r, x - 3.0f, y, unit, true, MakePackedColor(240, 208, 72), MakePackedColor(255, 236, 132));
            DrawBullet(r, x + 3.0f, y, unit, false, MakePackedColor(250, 132, 72), MakePackedColor(255, 205, 130));
            DrawSprite(r, SpriteEnemyLight, x, y, 26, 26);
            // Age 0.1 of a life of 0.5 is a fifth of the way: the radius is 20 * 0.2 = 4, and the
            // alpha 220 * 0.8 = 176.
            FillCircle(r, x, y, 20.0f * 0.2f, MakePackedColor(255, 220, 100, 176));
            DrawSprite(r, SpritePlayer, x, y + 6.0f, 31.2f, 31.2f);
            DrawText(r, "READY", 640.0f - 87.5f, 340.0f, 5, ReadyBlue);
            // The wave starts at radius 40 and grows by 420 while its timer runs from 0.65 to 0.
            // With 0.6 left it is about 72, enough to tint everything stacked here, which is why
            // it comes last.
            FillCircle(r, x, y + 6.0f, (1.0f - 0.6f / 0.65f) * 420.0f + 40.0f, MakePackedColor(255, 245, 120, 130));
        });
        EXPECT_EQ(DifferingPixels(frame, expected), 0) << "output " << output.w;
        game.Items.clear();
        game.Obstacles.clear();
        game.Bullets.clear();
        game.EnemyBullets.clear();
        game.Enemies.clear();
        game.Explosions.clear();
    }
}

TEST_F(GameplayDrawTest, ShotsSnapToThePixelUnit)
{
    for (const Output& output : {Output{1280, 720, 1280}, Output{640, 360, 1280}, Output{960, 720, 960}}) {
        TearDown();
        Start(output);
        game.playerDying = true;
        for (int i = 0; i < 9; ++i) {
            // The steps of 21.3 and 17.5 put the shots at many different fractions of a pixel, so
            // a rounding rule other than the one in DrawBullet would show somewhere among the
            // lanes.
            game.Bullets.push_back(PlayerBullet{LaneCenterX(i) + 0.7f, 600.0f - float(i) * 21.3f, 430, 2});
            game.EnemyBullets.push_back(EnemyBullet{LaneCenterX(i) - 4.0f, 100.0f + float(i) * 17.5f, 190, 2, 10});
            game.EnemyBullets.push_back(EnemyBullet{LaneCenterX(i) + 4.0f, 100.0f + float(i) * 17.5f, 190, 2, 10});
        }
        const PixelImage frame = Frame();
        const int unit = output.w == 640 ? 2 : 1;
        // Copies are taken before the vectors are emptied. The expected picture passes the same
        // unrounded positions to DrawBullet, so the test holds DrawGameplay to the right unit and
        // colours and leaves the snapping to DrawBullet.
        const auto bullets = game.Bullets;
        const auto enemyBullets = game.EnemyBullets;
        game.Bullets.clear();
        game.EnemyBullets.clear();
        const PixelImage expected = FrameWith([&](SDL_Renderer* r) {
            for (const PlayerBullet& b : bullets) {
                DrawBullet(r, b.X, b.Y, unit, true, MakePackedColor(240, 208, 72), MakePackedColor(255, 236, 132));
            }
            for (const EnemyBullet& b : enemyBullets) {
                DrawBullet(r, b.X, b.Y, unit, false, MakePackedColor(250, 132, 72), MakePackedColor(255, 205, 130));
            }
        });
        EXPECT_EQ(DifferingPixels(frame, expected), 0) << "output " << output.w;
    }
}

// Age divided by life gives the progress. The radius grows with it up to the explosion's own 20,
// while the alpha falls from 220 towards 0.
struct ExplosionCase {
    const char* name;
    float age;
    float life;
    float radius; // expected disc; negative: nothing visible
    int alpha;
};

class ExplosionDrawTest : public GameplayDrawTest, public testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionDrawTest, GrowsWhileItFades)
{
    const ExplosionCase& c = GetParam();
    Start();
    game.playerDying = true;
    const PackedColor color = MakePackedColor(255, 220, 100, 220);
    game.Explosions.push_back(Explosion{400.4f, 300.6f, c.age, c.life, 20.0f, color});
    const PixelImage frame = Frame();
    game.Explosions.clear();
    const PixelImage expected = FrameWith([&](SDL_Renderer* r) {
        if (c.radius >= 0.0f) {
            // The centre (400.4, 300.6) is rounded to whole units, down in x and up in y. A radius
            // of 0 is drawn here too, so the frame has to match whatever such a disc leaves.
            FillCircle(r, 400.0f, 301.0f, c.radius, MakePackedColor(255, 220, 100, uint8_t(c.alpha)));
        }
    });
    EXPECT_EQ(DifferingPixels(frame, expected), 0);
}

// Half-way gives radius 10 and alpha 110. A life of 0 counts as over, so the progress must not be
// found by dividing by it. A negative age is raised to 0 and looks like an explosion just added.
INSTANTIATE_TEST_SUITE_P(Ages, ExplosionDrawTest,
                         testing::Values(ExplosionCase{"HalfWay", 0.25f, 0.5f, 10.0f, 110},
                                         ExplosionCase{"JustAdded", 0.0f, 0.5f, 0.0f, 220},
                                         ExplosionCase{"OverIsInvisible", 0.6f, 0.5f, -1.0f, 0},
                                         ExplosionCase{"NoLifeIsOver", 0.0f, 0.0f, -1.0f, 0},
                                         ExplosionCase{"NegativeAgeIsNew", -1.0f, 0.5f, 0.0f, 220}),
                         [](const testing::TestParamInfo<ExplosionCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayDrawTest, ShockWaveGrowsFromTheCar)
{
    for (const Output& output : {Output{1280, 720, 1280}, Output{640, 360, 1280}}) {
        TearDown();
        Start(output);
        const PixelImage before = Frame();
        game.SpecialActive = true;
        game.SpecialTimer = 0.325f; // half-way: radius 250
        // The box encloses every changed pixel, so it measures how far the translucent wave
        // reaches without relying on its blended colour.
        const ChangedBox wave = ChangedBetween(before, Frame());
        const bool half = output.w == 640;
        // Around (640, 670): columns 390..890, from row 420 down past the canvas; at half size
        // the widest span, 390 to 891, covers output columns 195..444.
        EXPECT_EQ(wave.x0, half ? 195 : 390);
        EXPECT_EQ(wave.x1, half ? 444 : 890);
        EXPECT_EQ(wave.y0, half ? 210 : 420);
        EXPECT_EQ(wave.y1, half ? 359 : 719);
        game.SpecialActive = false;
        EXPECT_EQ(DifferingPixels(before, Frame()), 0) << "no wave while no bomb is active";
    }
}

TEST_F(GameplayDrawTest, ShockWaveCoversTheHud)
{
    Start();
    // The car is moved near the HUD: from (900, 100) the pixel at (1200, 38) is about 306 away,
    // well inside a wave of nearly 460.
    game.Player.X = 900.0f;
    game.Player.Y = 100.0f;
    const PixelImage before = Frame();
    game.SpecialActive = true;
    game.SpecialTimer = 0.0001f; // nearly its full 460
    const PixelImage frame = Frame();
    EXPECT_NE(frame.At(1200, 38), before.At(1200, 38));
    // Shows that the pixel belonged to the HUD before the wave; without this, a change there might
    // only be a change of the road or the ground.
    EXPECT_EQ(before.At(1200, 38), MakePackedColor(95, 230, 130));
}

TEST_F(GameplayDrawTest, ReadyBannerCentredOnTheRoad)
{
    for (const Output& output : {Output{1280, 720, 1280}, Output{960, 720, 960}}) {
        TearDown();
        Start(output);
        const PixelImage without = Frame();
        // The banner's blue must be absent beforehand, so the pixels counted at the end can come
        // only from the banner.
        EXPECT_EQ(without.Count(ReadyBlue, 0, 0, without.width, without.height), 0);
        game.ReadyBanner = 0.5f;
        const PixelImage frame = Frame();
        // Switched off again so that the expected frame is bare and gets its text only from the
        // call below.
        game.ReadyBanner = 0.0f;
        // READY is 175 wide at scale 5: from 552.5 at W 1280, 392.5 at W 960.
        const float x = float(output.logicalW) * 0.5f - 87.5f;
        const PixelImage expected =
            FrameWith([&](SDL_Renderer* r) { DrawText(r, "READY", x, 340.0f, 5, ReadyBlue); });
        EXPECT_EQ(DifferingPixels(frame, expected), 0) << "W " << output.logicalW;
        // Seven rows of letters at scale 5 make the 35 rows from 340. The count guards against two
        // pictures that agree because neither shows the text.
        EXPECT_GT(frame.Count(ReadyBlue, 0, 340, frame.width, 35), 500);
    }
}

} // namespace
