/*
 * Draws sprites onto a headless canvas and checks the pixels read back, so size rounding, edge
 * sharpness and tinting are judged by what lands in the output. A test calls Start to create the
 * canvas and build the shared texture atlas from its renderer, draws, then reads the pixels.
 * TearDown releases both again, because the atlas is global state that would otherwise reach into
 * the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gfx/SpriteArt.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/SpriteDraw.h"
#include "tests/gfx/CanvasFixture.h"

namespace {

const PackedColor RoadGrey = MakePackedColor(90, 95, 100); // the road's main colour

class SpriteDrawTest : public testing::Test {
protected:
    // A helper and not SetUp, since the output size differs per test. It returns void because the
    // ASSERT macros need that. The atlas comes last, as it needs a working renderer.
    void Start(int outputWidth, int outputHeight)
    {
        ASSERT_TRUE(session.ok());
        canvas = std::make_unique<HeadlessCanvas>(outputWidth, outputHeight, 1280);
        ASSERT_TRUE(canvas->ok());
        ASSERT_TRUE(BuildTextureAtlas(canvas->renderer()));
    }
    void TearDown() override
    {
        // The atlas goes first, while the renderer that owns its texture still exists. One test
        // has already destroyed it by now, so a second call must be harmless.
        DestroyTextureAtlas();
        canvas.reset();
    }
    SDL_Renderer* renderer() const { return canvas->renderer(); }

    SdlSession session;
    std::unique_ptr<HeadlessCanvas> canvas;
};

struct SizeCase {
    const char* name;
    int outputWidth; // 1280: unit 1, 640: unit 2
    float cx;
    float size;
    int shownPixels; // output pixels across
    int firstPixel;  // first lit output column
};

class SpriteSizeTest : public SpriteDrawTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(SpriteSizeTest, SizeAndCentreSnapToThePixelUnit)
{
    const SizeCase& c = GetParam();
    // Multiplying first keeps the integer division exact: 640 * 720 / 1280 is 360, whereas 720 /
    // 1280 would be 0.
    Start(c.outputWidth, c.outputWidth * 720 / 1280);
    DrawSprite(renderer(), SpriteRoad, c.cx, 300.0f, c.size, c.size);
    const LitBox lit = FindLit(canvas->ReadPixels());
    EXPECT_EQ(lit.width(), c.shownPixels);
    EXPECT_EQ(lit.height(), c.shownPixels);
    EXPECT_EQ(lit.x0, c.firstPixel);
}

// The centre is rounded before half the size is taken off: at unit 2, 201 is output column 100.5,
// which becomes 101, and 101 - 8 gives 93. A one-pixel sprite centred on 100 starts at 99.
INSTANTIATE_TEST_SUITE_P(Sizes, SpriteSizeTest,
                         testing::Values(SizeCase{"UnitOneHalfPixelIsOne", 1280, 100.0f, 0.5f, 1, 99},
                                         SizeCase{"UnitOneSixteen", 1280, 100.0f, 16.0f, 16, 92},
                                         SizeCase{"UnitTwoRoundsUpToThirtyTwo", 640, 200.0f, 31.2f, 16, 92},
                                         SizeCase{"UnitTwoHalfPixelIsTwo", 640, 200.0f, 0.5f, 1, 99},
                                         SizeCase{"UnitTwoSnapsTheCentre", 640, 201.0f, 32.0f, 16, 93},
                                         SizeCase{"NotANumberCountsAsOne", 1280, 100.0f, std::nanf(""), 1, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDrawTest, StretchesTheCellWithHardEdges)
{
    Start(1280, 720);
    DrawSprite(renderer(), SpriteRoad, 100.0f, 100.0f, 64.0f, 64.0f);
    const PixelImage image = canvas->ReadPixels();
    // Each atlas pixel becomes a 4 x 4 block; no neighbouring cell bleeds in at the border.
    const SpriteDefinition road = SpriteDefinitionOf(SpriteRoad);
    // A size of 64 around 100 covers pixels 68 to 131, so these two are opposite corners.
    EXPECT_EQ(image.At(68, 68), road.palette[0]);
    EXPECT_EQ(image.At(131, 131), road.palette[0]);
    EXPECT_EQ(image.At(68 + 3 * 4, 68 + 2 * 4), road.palette[1]); // the fleck at (3, 2)
    EXPECT_EQ(image.At(68 + 3 * 4 + 3, 68 + 2 * 4 + 3), road.palette[1]);
}

TEST_F(SpriteDrawTest, NothingWithoutAnAtlasOrForAnUnknownId)
{
    Start(1280, 720);
    DrawSprite(renderer(), SpriteId(21), 100.0f, 100.0f, 32.0f, 32.0f);
    DrawSpriteFlash(renderer(), SpriteId(99), 100.0f, 100.0f, 32.0f, 32.0f, MakePackedColor(255, 60, 60, 200));
    DestroyTextureAtlas();
    DrawSprite(renderer(), SpriteRoad, 100.0f, 100.0f, 32.0f, 32.0f);
    DrawSpriteFlash(renderer(), SpriteRoad, 100.0f, 100.0f, 32.0f, 32.0f, MakePackedColor(255, 60, 60, 200));
    // One read covers all four calls: two unknown ids with an atlas, then a known id without one.
    EXPECT_EQ(FindLit(canvas->ReadPixels()).count, 0);
}

TEST_F(SpriteDrawTest, FlashTintsRedAtTheColoursAlphaAndResets)
{
    Start(1280, 720);
    // Cyan is passed on purpose: a red result proves that its red, green and blue are ignored.
    DrawSpriteFlash(renderer(), SpriteRoad, 100.0f, 100.0f, 32.0f, 32.0f, MakePackedColor(0, 255, 255, 180));
    DrawSprite(renderer(), SpriteRoad, 300.0f, 100.0f, 32.0f, 32.0f);
    const PixelImage image = canvas->ReadPixels();

    // (90, 95, 100) tinted by (255, 60, 60) at alpha 180 over black: about (64, 16, 17); only the
    // colour's alpha counts.
    const PackedColor flashed = image.At(100, 100);
    EXPECT_NEAR(PackedRed(flashed), 64, 2);
    EXPECT_NEAR(PackedGreen(flashed), 16, 2);
    EXPECT_NEAR(PackedBlue(flashed), 17, 2);
    EXPECT_EQ(image.At(300, 100), RoadGrey);

    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(SpriteAtlas.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(SpriteAtlas.texture, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(a, 255);
}

} // namespace
