// The heads-up display: left column, right block with bars, stocks, bombs and kits.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gfx/GameplayDraw.h"
#include "gfx/HudDraw.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"
#include "persist/LocalizationState.h"
#include "tests/gfx/PlayCanvas.h"

namespace {

// These colours are matched exactly when pixels are counted, so a change of shade in the drawing
// code has to be repeated here.
const PackedColor Ink = MakePackedColor(235, 235, 235);
const PackedColor HealthBack = MakePackedColor(28, 70, 40);
const PackedColor HealthFill = MakePackedColor(95, 230, 130);
const PackedColor AmmoBack = MakePackedColor(60, 60, 25);
const PackedColor AmmoFill = MakePackedColor(240, 220, 80);

TEST(ScoreDigitsTest, PaddedToEightDigits)
{
    EXPECT_EQ(FormatScoreDigits(42), "00000042");
    EXPECT_EQ(FormatScoreDigits(0), "00000000");
    // Negative scores show as zero, down to INT64_MIN, which has no positive counterpart to
    // negate. Eight digits is a minimum width: longer scores are printed whole and not cut.
    EXPECT_EQ(FormatScoreDigits(-7), "00000000");
    EXPECT_EQ(FormatScoreDigits(12345678), "12345678");
    EXPECT_EQ(FormatScoreDigits(123456789), "123456789");
    EXPECT_EQ(FormatScoreDigits(INT64_MIN), "00000000");
    EXPECT_EQ(FormatScoreDigits(INT64_MAX), "9223372036854775807");
}

class HudDrawTest : public PlayCanvasTest {
protected:
    // Open has to come first because it sets LogicalWidth, which the new run is started with.
    void Start(int outputW, int outputH, int logicalW)
    {
        Open(outputW, outputH, logicalW);
        StartEmptyRun(game);
    }
    // The label texts live in a global table, so an override left behind would change the label
    // widths measured by later tests. Erasing a key that was not set does nothing.
    void TearDown() override
    {
        for (const char* key : {"Hud.Health", "Hud.Ammo"}) {
            LocalizationState.texts.erase(key);
        }
        PlayCanvasTest::TearDown();
    }
    PixelImage Hud()
    {
        return Drawn([&](SDL_Renderer* r) { DrawHud(r, game); });
    }
    Game game;
};

TEST_F(HudDrawTest, RightBlockEndsTwentyFourPixelsFromTheEdge)
{
    Start(1280, 720, 1280);
    HudLayout wide = MeasureHudLayout("HEALTH", "AMMO");
    // The block is 138 for the labels, 110 for the bar and 24 for the margin, 272 in all: 1280 -
    // 272 = 1008 for the labels and 1008 + 138 = 1146 for the bar.
    EXPECT_EQ(wide.labelWidth, 138); // max(84, 126) + 12
    EXPECT_FLOAT_EQ(wide.x0, 1008.0f);
    EXPECT_FLOAT_EQ(wide.barX, 1146.0f);
    // Measuring needs no canvas of the new width; it follows the global alone, giving 960 - 272 =
    // 688. TearDown puts the width back to 1280.
    LogicalWidth = 960;
    HudLayout classic = MeasureHudLayout("HEALTH", "AMMO");
    EXPECT_FLOAT_EQ(classic.x0, 688.0f);
    EXPECT_FLOAT_EQ(classic.barX, 826.0f);
    // Here the ammo label is the wider one and sets the column: 8 glyphs of 21 plus 12 make 180.
    // The bar still ends at 960 - 24 = 936, so the extra width goes to the left.
    HudLayout longAmmo = MeasureHudLayout("HP", "MUNITION");
    EXPECT_EQ(longAmmo.labelWidth, 8 * 21 + 12);
    EXPECT_FLOAT_EQ(longAmmo.barX + HudBarWidth, 936.0f);
}

struct BarCase {
    const char* name;
    int logicalW;
    int32_t hp;
    int32_t maxHp;
    float ammo;
    int healthFill; // pixels of the fill colour along the bar
    int ammoFill;
};

class HudBarTest : public HudDrawTest, public testing::WithParamInterface<BarCase> {};

TEST_P(HudBarTest, BarsFillByShare)
{
    const BarCase& c = GetParam();
    Start(c.logicalW, 720, c.logicalW);
    game.Player.Hp = c.hp;
    game.Player.MaxHp = c.maxHp;
    game.AmmoMeter = c.ammo;
    const PixelImage hud = Hud();
    // Left edge of both bars, counted back from the right margin: 1146 at width 1280 and 826 at
    // 960.
    const int bx = c.logicalW - 24 - 110;
    // Health on rows 34..43, ammo on 68..77; both 110 wide.
    for (int y : {34, 38, 43}) {
        // Fill and background are counted apart and must add up to 110, so a blended or stray
        // pixel anywhere in the row fails one of the two checks. The first, middle and last row of
        // each bar are sampled.
        EXPECT_EQ(hud.Count(HealthFill, bx, y, 110, 1), c.healthFill) << "row " << y;
        EXPECT_EQ(hud.Count(HealthBack, bx, y, 110, 1), 110 - c.healthFill) << "row " << y;
    }
    for (int y : {68, 72, 77}) {
        EXPECT_EQ(hud.Count(AmmoFill, bx, y, 110, 1), c.ammoFill) << "row " << y;
        EXPECT_EQ(hud.Count(AmmoBack, bx, y, 110, 1), 110 - c.ammoFill) << "row " << y;
    }
    EXPECT_EQ(hud.Count(HealthFill, bx, 34, c.healthFill, 10), c.healthFill * 10) << "the fill starts at the left";
    // The rows just above and below each bar must hold no background colour, which pins the bar's
    // height to ten pixels.
    for (int y : {33, 44, 67, 78}) {
        EXPECT_EQ(hud.Count(HealthBack, bx, y, 110, 1) + hud.Count(AmmoBack, bx, y, 110, 1), 0) << "row " << y;
    }
    // The same check for the columns directly left and right of the health bar, pinning its width.
    EXPECT_EQ(hud.Count(HealthBack, bx - 1, 34, 1, 10) + hud.Count(HealthBack, bx + 110, 34, 1, 10), 0);
}

// Health is a share of the maximum, so 30 of 60 fills 110 * 30 / 60 = 55 pixels. Ammo is a share
// of 100, so 10 fills 11. A maximum of zero has to give an empty bar and not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Fills, HudBarTest,
    testing::Values(BarCase{"Full", 1280, 100, 100, 100.0f, 110, 110}, BarCase{"Empty", 1280, 0, 100, 0.0f, 0, 0},
                    BarCase{"HalfAmmoIs55", 1280, 100, 100, 50.0f, 110, 55},
                    BarCase{"HalfHealth960", 960, 50, 100, 50.0f, 55, 55},
                    BarCase{"OtherMaximum", 1280, 30, 60, 100.0f, 55, 110},
                    BarCase{"NoMaximumShowsEmpty", 1280, 30, 0, 10.0f, 0, 11}),
    [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST_F(HudDrawTest, BarsAtHalfSizeOutput)
{
    // Player health is not set here, so the full health bar expected below comes from the started
    // run.
    Start(640, 360, 1280);
    game.AmmoMeter = 100.0f;
    const PixelImage hud = Hud();
    // 1146..1255 and rows 34..43 become output columns 573..627 and rows 17..21.
    EXPECT_EQ(hud.Count(HealthFill, 573, 17, 55, 5), 55 * 5);
    EXPECT_EQ(hud.Count(AmmoFill, 573, 34, 55, 5), 55 * 5);
    // Output columns 572 and 628 lie just outside the halved bar and must stay free of fill, so no
    // edge may spill over when the canvas is scaled down.
    EXPECT_EQ(hud.Count(HealthFill, 572, 17, 1, 5) + hud.Count(HealthFill, 628, 17, 1, 5), 0);
}

struct IconCase {
    const char* name;
    int logicalW;
    int outputW;
    int32_t bombs;
    int32_t kits;
    int32_t stocks;
};

class HudIconTest : public HudDrawTest, public testing::WithParamInterface<IconCase> {};

TEST_P(HudIconTest, StocksBombsAndKitsUnderTheBars)
{
    const IconCase& c = GetParam();
    // The height follows from the width to keep the canvas shape: 640 * 720 / 1280 = 360 for the
    // half-size case.
    Start(c.outputW, c.outputW * 720 / c.logicalW, c.logicalW);
    game.Bombs = c.bombs;
    game.FirstAidKits = c.kits;
    game.Player.Stocks = c.stocks;
    const PixelImage hud = Hud();
    // With the default labels the right block is 272 wide, the same sum that puts x0 at 1008 for a
    // width of 1280.
    const float x0 = float(c.logicalW) - 272.0f;
    // Icons centred at x0 + 13, + 43, + 73 (1021, 1051, 1081 at W 1280), at most three.
    const PixelImage expected = Drawn([&](SDL_Renderer* r) {
        DrawSprite(r, SpritePlayer, x0 + 15.6f, 111.6f, 31.2f, 31.2f);
        DrawText(r, "x" + std::to_string(c.stocks), x0 + 39.2f, 99.0f, 3, Ink);
        for (int i = 0; i < 3; ++i) {
            // The loop bound caps the icons at three, so 7 bombs draw three, and a negative count
            // draws none because 0 < -1 is already false. The stock number has no such limits and
            // is written as it is, even as "x-1".
            if (i < c.bombs) {
                DrawSprite(r, SpriteBomb, x0 + 13.0f + 30.0f * float(i), 150.2f, 26.0f, 26.0f);
            }
            if (i < c.kits) {
                DrawSprite(r, SpriteFirstAidKit, x0 + 13.0f + 30.0f * float(i), 180.2f, 26.0f, 26.0f);
            }
        }
    });
    // ReadPixels gives output pixels, so the compared window has to shrink with the output.
    const int scale = c.logicalW / c.outputW == 2 ? 2 : 1;
    const int left = int(x0) / scale - 10;
    // The window starts at logical row 95, below the ammo bar's last row 77, so the bars missing
    // from the expected picture do not count as differences. At half size it covers rows 47 to 101
    // from column 504 - 10 = 494.
    EXPECT_EQ(DifferingPixels(hud, expected, left, 95 / scale, 150 / scale, 110 / scale), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, HudIconTest,
                         testing::Values(IconCase{"ThreeBombsNoKits", 1280, 1280, 3, 0, 2},
                                         IconCase{"OneBombTwoKits", 1280, 1280, 1, 2, 5},
                                         IconCase{"AtMostThree", 1280, 1280, 7, 9, 0},
                                         IconCase{"NegativeShowsNone", 1280, 1280, -1, -2, -1},
                                         IconCase{"Classic960", 960, 960, 2, 3, 3},
                                         IconCase{"HalfSizeOutput", 1280, 640, 3, 3, 2}),
                         [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(HudDrawTest, TextsOfBothColumns)
{
    for (int w : {1280, 960}) {
        // Closes the canvas of the previous width before the next one is opened; on the first pass
        // there is none yet. It must precede Start, since it resets LogicalWidth to 1280.
        TearDown();
        Start(w, 720, w);
        game.Stage = 12;
        game.Score = 42;
        game.HighScore = 137550;
        const PixelImage hud = Hud();
        const float x0 = float(w) - 272.0f;
        const PixelImage expected = Drawn([&](SDL_Renderer* r) {
            DrawText(r, "STAGE", 24, 18, 3, Ink);
            DrawText(r, "12", 24, 50, 3, Ink);
            DrawText(r, "SCORE", 24, 92, 3, Ink);
            DrawText(r, "00000042", 24, 122, 3, Ink);
            DrawText(r, "HIGH SCORE", 24, 160, 3, Ink);
            DrawText(r, "00137550", 24, 190, 3, Ink);
            DrawText(r, "HEALTH", x0, 28, 3, Ink);
            DrawText(r, "AMMO", x0, 62, 3, Ink);
        });
        EXPECT_EQ(DifferingPixels(hud, expected, 0, 0, 300, 230), 0) << "W " << w;
        // This window holds the labels only: at width 1280 it runs from column 1003 to 1142 and
        // stops short of the bars at 1146, which the expected picture lacks.
        EXPECT_EQ(DifferingPixels(hud, expected, int(x0) - 5, 20, 140, 70), 0) << "W " << w;
    }
}

TEST_F(HudDrawTest, LongerLabelsMoveTheLabelsNotTheBars)
{
    Start(1280, 720, 1280);
    // Ten glyphs of 21 pixels make this the wider label, 210 against 168 for the ammo text, so it
    // decides where both labels start.
    LocalizationState.texts["Hud.Health"] = "GESUNDHEIT";
    LocalizationState.texts["Hud.Ammo"] = "MUNITION";
    const PixelImage hud = Hud();
    // labelW = 210 + 12, so x0 = 1280 - 24 - 332 = 924.
    const PixelImage expected = Drawn([](SDL_Renderer* r) {
        DrawText(r, "GESUNDHEIT", 924, 28, 3, Ink);
        DrawText(r, "MUNITION", 924, 62, 3, Ink);
    });
    // Columns 900 to 1145 are compared, ending right before the bar, so both the new label
    // position and the emptiness to its left are checked.
    EXPECT_EQ(DifferingPixels(hud, expected, 900, 20, 246, 70), 0);
    // The bar stays at column 1146 although the labels moved 84 pixels left, from 1008 to 924.
    EXPECT_EQ(hud.Count(HealthFill, 1146, 34, 110, 10), 1100);
}

TEST_F(HudDrawTest, GameplayFrameCarriesTheHud)
{
    Start(1280, 720, 1280);
    game.Score = 4200;
    game.FirstAidKits = 1;
    const PixelImage frame = Drawn([&](SDL_Renderer* r) { DrawGameplay(r, game); });
    const PixelImage digits = Drawn([](SDL_Renderer* r) { DrawText(r, "00004200", 24, 122, 3, Ink); });
    // Every ink pixel of the digits, and no other, in the digits' row.
    EXPECT_EQ(frame.Count(Ink, 0, 122, 300, 24), digits.Count(Ink, 0, 122, 300, 24));
    // Equal counts alone would also accept digits in the wrong place. Together with no digit pixel
    // missing from the frame, they prove that the ink pixels are the same ones.
    int missing = 0;
    for (int y = 122; y < 146; ++y) {
        for (int x = 0; x < 300; ++x) {
            missing += digits.At(x, y) == Ink && frame.At(x, y) != Ink;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(frame.Count(HealthFill, 1146, 34, 110, 10), 1100);
}

} // namespace
