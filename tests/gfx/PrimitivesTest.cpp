/*
 * Draws single primitives on a test canvas and compares the pixels read back with pictures or
 * counts worked out by hand; the helpers for snapping and for the pixel unit are checked by their
 * return values. Tests that make their own canvas declare an SdlSession before the HeadlessCanvas,
 * so that the canvas is destroyed first, and stop at ok() before they touch the renderer. Value
 * tables drive the parameterised tests, and the name field of a row names its test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gfx/Primitives.h"
#include "tests/gfx/CanvasFixture.h"

namespace {

const PackedColor White = MakePackedColor(255, 255, 255);
const PackedColor Outer = MakePackedColor(240, 208, 72);
const PackedColor Inner = MakePackedColor(255, 236, 132);

TEST(SetDrawColorTest, PassesTheBytesRedFirst)
{
    SdlSession session;
    HeadlessCanvas canvas(64, 64);
    ASSERT_TRUE(canvas.ok());
    // Four different values, so that any two swapped channels show up, alpha included.
    SetDrawColor(canvas.renderer(), MakePackedColor(1, 2, 3, 4));
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(canvas.renderer(), &r, &g, &b, &a);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(a, 4);
}

struct SnapCase {
    const char* name;
    float value;
    int unit;
    float expected;
};

class SnapToUnitTest : public testing::TestWithParam<SnapCase> {};

// The expected values come from dividing by the unit, rounding to a whole number and multiplying
// back: 13.5 / 2 = 6.75 gives 7 and so 14, 4.4 / 3 = 1.47 gives 1 and so 3. Halves go away from
// zero, 1.5 to 2 and -2.5 to -3, and a unit below 1 acts as 1.
TEST_P(SnapToUnitTest, RoundsToAMultipleOfTheUnit)
{
    EXPECT_FLOAT_EQ(SnapToUnit(GetParam().value, GetParam().unit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapToUnitTest,
                         testing::Values(SnapCase{"HalfUnitUp", 13.5f, 2, 14.0f},
                                         SnapCase{"HalfwayAwayFromZero", 3.0f, 2, 4.0f},
                                         SnapCase{"UnitZeroCountsAsOne", 7.3f, 0, 7.0f},
                                         SnapCase{"NegativeUnitCountsAsOne", 7.3f, -4, 7.0f},
                                         SnapCase{"NegativeHalfAwayFromZero", -2.5f, 1, -3.0f},
                                         SnapCase{"UnitThree", 4.4f, 3, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnitCase {
    const char* name;
    int outputWidth;
    int outputHeight;
    int logicalWidth; // 0: no logical presentation
    // Whole number of logical units that make up about one output pixel, at least 1. An output 512
    // wide for 1280 logical units has scale 0.4, and 1 / 0.4 = 2.5 becomes 3.
    int expected;
};

class PixelUnitTest : public testing::TestWithParam<UnitCase> {};

TEST_P(PixelUnitTest, FollowsTheShownScale)
{
    SdlSession session;
    const UnitCase& c = GetParam();
    HeadlessCanvas canvas(c.outputWidth, c.outputHeight, c.logicalWidth);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(PixelUnit(canvas.renderer()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PixelUnitTest,
                         testing::Values(UnitCase{"OneToOne", 1280, 720, 1280, 1},
                                         UnitCase{"Larger", 1920, 1080, 1280, 1},
                                         UnitCase{"Half", 640, 360, 1280, 2},
                                         UnitCase{"TwoFifthsRoundsUp", 512, 288, 1280, 3},
                                         UnitCase{"LetterboxedUsesTheSmallerScale", 640, 480, 1280, 2},
                                         UnitCase{"WithoutPresentationUsesTheOutput", 1280, 720, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelUnitEdgeTest, NullRendererGivesOne)
{
    EXPECT_EQ(PixelUnit(nullptr), 1);
}

TEST(PixelUnitEdgeTest, TinyScaleIsHeldAtTenThousand)
{
    SdlSession session;
    HeadlessCanvas canvas(640, 360, 1280);
    ASSERT_TRUE(canvas.ok());
    // PixelUnit reads the global LogicalWidth, so raising it after the canvas is built makes the
    // scale about 640 / 2147483647, whose inverse of some 3.4 million has to be capped. The old
    // value goes back before the check, because other tests in this process share the global.
    const int32_t saved = LogicalWidth;
    LogicalWidth = std::numeric_limits<int32_t>::max();
    const int unit = PixelUnit(canvas.renderer());
    LogicalWidth = saved;
    EXPECT_EQ(unit, 10000);
}

using FillCircleTest = CanvasTest;

// Lit pixels per row around the centre row.
std::vector<int> RowWidths(const PixelImage& image, int cy, int reach)
{
    // Each row is counted over the full image width, so a stray pixel far from the circle changes
    // the result too. There are 2 * reach + 1 entries, top row first.
    std::vector<int> widths;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        widths.push_back(image.Count(White, 0, y, image.width, 1));
    }
    return widths;
}

TEST_F(FillCircleTest, SpansFollowTheRadius)
{
    FillCircle(renderer(), 100.0f, 100.0f, 2.6f, White);
    const PixelImage image = canvas.ReadPixels();
    // dy = -3..3 are drawn, the outermost spans one pixel wide; nothing at dy = +-4.
    EXPECT_EQ(RowWidths(image, 100, 4), (std::vector<int>{0, 1, 4, 5, 6, 5, 4, 1, 0}));
    // The widths alone would accept a one-pixel span in the wrong column, so both tips are also
    // checked to lie on the centre column.
    EXPECT_EQ(image.At(100, 97), White);
    EXPECT_EQ(image.At(100, 103), White);
}

TEST_F(FillCircleTest, RadiusZeroIsOnePixel)
{
    FillCircle(renderer(), 50.0f, 60.0f, 0.0f, White);
    const PixelImage image = canvas.ReadPixels();
    EXPECT_EQ(FindLit(image).count, 1);
    EXPECT_EQ(image.At(50, 60), White);
}

TEST_F(FillCircleTest, SmallRadiusIsOneSpan)
{
    FillCircle(renderer(), 50.0f, 60.0f, 0.4f, White);
    const LitBox lit = FindLit(canvas.ReadPixels());
    EXPECT_EQ(lit.height(), 1);
    EXPECT_EQ(lit.y0, 60);
}

TEST_F(FillCircleTest, NegativeOrNanRadiusDrawsNothing)
{
    // -0.3 would round to radius 0, which draws one pixel, if rounding came before the sign check.
    // The three calls share one canvas, so a single count of lit pixels covers them.
    FillCircle(renderer(), 50.0f, 60.0f, -0.3f, White);
    FillCircle(renderer(), 50.0f, 60.0f, -5.0f, White);
    FillCircle(renderer(), 50.0f, 60.0f, std::nanf(""), White);
    EXPECT_EQ(FindLit(canvas.ReadPixels()).count, 0);
}

TEST_F(FillCircleTest, BlendsWithTheColoursAlpha)
{
    FillRect(renderer(), 0, 0, 200, 200, White);
    // Black at alpha 128 leaves 255 * (1 - 128 / 255) = 127 of the white below; the tolerance of 2
    // allows for the renderer's rounding.
    FillCircle(renderer(), 100.0f, 100.0f, 10.0f, MakePackedColor(0, 0, 0, 128));
    const PackedColor mid = canvas.ReadPixels().At(100, 100);
    EXPECT_NEAR(PackedRed(mid), 127, 2);
}

struct BulletCase {
    const char* name;
    float x;
    float y;
    int unit;
    bool up;
    std::vector<std::string> picture; // from (96, 192), 10 x 16
};

class DrawBulletTest : public CanvasTest, public testing::WithParamInterface<BulletCase> {};

TEST_P(DrawBulletTest, FillsTheShotAndItsCore)
{
    const BulletCase& c = GetParam();
    DrawBullet(renderer(), c.x, c.y, c.unit, c.up, Outer, Inner);
    EXPECT_EQ(Picture(canvas.ReadPixels(), 96, 192, 10, 16, {{Outer, 'o'}, {Inner, 'i'}}), c.picture);
}

// Picture column 3 is x 99 and row 3 is y 195. Measured in units, an upward shot starts 5 above y
// and a downward one 1 above, so both cover row y itself. In the last case the snap comes first
// and the offsets are doubled after it: 102 - 2 = 100 and 204 - 10 = 194.
INSTANTIATE_TEST_SUITE_P(
    Shots, DrawBulletTest,
    testing::Values(
        // Up: {99, 195, 3, 6} with the core {100, 196, 1, 4}.
        BulletCase{"PlayerShotUp", 100.0f, 200.0f, 1, true,
                   {"..........", "..........", "..........", "...ooo....", "...oio....", "...oio....", "...oio....",
                    "...oio....", "...ooo....", "..........", "..........", "..........", "..........", "..........",
                    "..........", ".........."}},
        // Down: {99, 199, 3, 6} with the core {100, 200, 1, 4}.
        BulletCase{"EnemyShotDown", 100.0f, 200.0f, 1, false,
                   {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                    "...ooo....", "...oio....", "...oio....", "...oio....", "...oio....", "...ooo....", "..........",
                    "..........", ".........."}},
        // Unit 2 snaps (101, 203) to (102, 204): {100, 194, 6, 12} with the core {102, 196, 2, 8}.
        BulletCase{"UnitTwoSnapsAndDoubles", 101.0f, 203.0f, 2, true,
                   {"..........", "..........", "....oooooo", "....oooooo", "....ooiioo", "....ooiioo", "....ooiioo",
                    "....ooiioo", "....ooiioo", "....ooiioo", "....ooiioo", "....ooiioo", "....oooooo", "....oooooo",
                    "..........", ".........."}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
