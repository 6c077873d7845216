/*
 * Builds the sprite atlas on a headless canvas, reads its pixels back and compares them with the
 * run lists that define the sprites. SpritePixel gives the expected colour without any drawing, so
 * it serves as the reference for cells, gutters, painted sprites and the icon. The atlas lives in
 * the global SpriteAtlas, which is why AtlasTest builds it before each test and destroys it
 * afterwards. PaintTest leaves the atlas unbuilt and paints straight into a small texture of its
 * own. Several tests also check that the render target or clip is put back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/Primitives.h"
#include "gfx/SpriteArt.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/SpritePainter.h"
#include "gfx/WindowIcon.h"
#include "tests/gfx/CanvasFixture.h"
#include "tools/ArtRender.h"

namespace {

const PackedColor Clear = MakePackedColor(0, 0, 0, 0);

// The sprite's colour at (x, y) of its picture, clear where transparent.
PackedColor SpritePixel(SpriteId id, int x, int y)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(id);
    // The first run that covers the pixel decides, so this agrees with the painted picture as long
    // as runs of different colours do not overlap.
    for (const SpriteRun& run : sprite.runs) {
        if (run.y == y && x >= run.x && x < run.x + run.w) {
            return sprite.palette[run.colour];
        }
    }
    return Clear;
}

class AtlasTest : public CanvasTest {
protected:
    void SetUp() override
    {
        // The base has to come first: it checks the SDL session and the renderer that the atlas is
        // built with.
        CanvasTest::SetUp();
        ASSERT_TRUE(BuildTextureAtlas(renderer())) << SDL_GetError();
        // A copy of the pixels in memory, so the tests can look at it without further render
        // calls.
        atlas = AtlasImage(renderer());
        ASSERT_EQ(atlas.width, AtlasSize);
        ASSERT_EQ(atlas.height, AtlasSize);
    }
    // Runs before the canvas member is destroyed, while the renderer that owns the texture still
    // exists. It also keeps the global handle from leaking into the next test.
    void TearDown() override { DestroyTextureAtlas(); }

    ArtImage atlas;
};

TEST_F(AtlasTest, CellsHoldTheSpritePictures)
{
    for (uint32_t i = 0; i < SpriteCount; ++i) {
        const SDL_FRect& cell = SpriteAtlas.rects[i];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(atlas.At(int(cell.x) + x, int(cell.y) + y), SpritePixel(SpriteId(i), x, y))
                    << "sprite " << i << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(AtlasTest, GuttersRepeatTheNearestEdgePixel)
{
    for (uint32_t i = 0; i < SpriteCount; ++i) {
        const int cellX = int(SpriteAtlas.rects[i].x);
        const int cellY = int(SpriteAtlas.rects[i].y);
        // Goes one pixel beyond the cell on each side and skips the inside, which leaves the ring
        // of 68 gutter pixels.
        for (int y = -1; y <= 16; ++y) {
            for (int x = -1; x <= 16; ++x) {
                if (x >= 0 && x < 16 && y >= 0 && y < 16) {
                    continue;
                }
                // Clamping finds the nearest edge pixel, corners included: (-1, 16) takes its
                // colour from (0, 15). A sample that slips just over the edge of a cell thus still
                // meets the sprite's own colour.
                const PackedColor nearest = SpritePixel(SpriteId(i), std::clamp(x, 0, 15), std::clamp(y, 0, 15));
                ASSERT_EQ(atlas.At(cellX + x, cellY + y), nearest) << "sprite " << i << " gutter " << x << ", " << y;
            }
        }
    }
    // The fully painted road cell carries its left column into the gutter; the player's transparent
    // edge leaves its gutter clear.
    const int roadX = int(SpriteAtlas.rects[SpriteRoad].x);
    const int roadY = int(SpriteAtlas.rects[SpriteRoad].y);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(atlas.At(roadX - 1, roadY + y), atlas.At(roadX, roadY + y));
        // Needed next to the equality above, which would also hold if both columns were clear.
        EXPECT_NE(atlas.At(roadX - 1, roadY + y), Clear);
    }
    // The left gutter of the first cell, whose picture starts at (1, 1).
    EXPECT_EQ(atlas.At(0, 1), Clear);
}

TEST_F(AtlasTest, EverythingOutsideTheSpritesIsClear)
{
    EXPECT_EQ(atlas.At(0, 0), Clear);
    // The four grid squares after the last sprite.
    for (int y = 72; y < 90; ++y) {
        // Squares are 18 pixels wide, five to a row. Sprite 20 takes x 0 to 17 of the last row, so
        // the clear area starts at 18.
        for (int x = 18; x < 90; ++x) {
            ASSERT_EQ(atlas.At(x, y), Clear) << x << ", " << y;
        }
    }
}

TEST_F(AtlasTest, RectsFollowTheGrid)
{
    const auto expectRect = [](uint32_t i, float x, float y) {
        EXPECT_FLOAT_EQ(SpriteAtlas.rects[i].x, x) << i;
        EXPECT_FLOAT_EQ(SpriteAtlas.rects[i].y, y) << i;
        EXPECT_FLOAT_EQ(SpriteAtlas.rects[i].w, 16.0f) << i;
        EXPECT_FLOAT_EQ(SpriteAtlas.rects[i].h, 16.0f) << i;
    };
    // Sprite i starts at (i % 5) * 18 + 1 and (i / 5) * 18 + 1, the 1 being its gutter. Sprite 7
    // is in column 2 of row 1: 2 * 18 + 1 = 37 and 18 + 1 = 19.
    expectRect(0, 1, 1);
    expectRect(4, 73, 1);
    expectRect(7, 37, 19);
    expectRect(20, 1, 73);
}

TEST_F(AtlasTest, TextureIsANearestSampledBlendedTarget)
{
    const SDL_PropertiesID props = SDL_GetTextureProperties(SpriteAtlas.texture);
    EXPECT_EQ(SDL_GetNumberProperty(props, SDL_PROP_TEXTURE_FORMAT_NUMBER, 0), SDL_PIXELFORMAT_RGBA8888);
    // The fallback is -1 because 0 is a real access mode, and a missing property should not look
    // like one.
    EXPECT_EQ(SDL_GetNumberProperty(props, SDL_PROP_TEXTURE_ACCESS_NUMBER, -1), SDL_TEXTUREACCESS_TARGET);
    // Starts with a value other than the expected one, so a query that fails cannot pass the
    // check. The scale mode below does the same.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(SpriteAtlas.texture, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode scale = SDL_SCALEMODE_LINEAR;
    SDL_GetTextureScaleMode(SpriteAtlas.texture, &scale);
    EXPECT_EQ(scale, SDL_SCALEMODE_NEAREST);
}

TEST_F(AtlasTest, BuildingAgainKeepsTheAtlas)
{
    SDL_Texture* first = SpriteAtlas.texture;
    EXPECT_TRUE(BuildTextureAtlas(renderer()));
    EXPECT_EQ(SpriteAtlas.texture, first);
}

TEST_F(AtlasTest, DestroyClearsTheHandle)
{
    DestroyTextureAtlas();
    EXPECT_EQ(SpriteAtlas.texture, nullptr);
    // A second call finds the handle null and must do nothing; TearDown makes a third.
    DestroyTextureAtlas();
}

// Uses the plain canvas fixture, because in AtlasTest the atlas already exists and a second build
// would keep it without drawing.
TEST_F(CanvasTest, BuildingRestoresTheRenderTarget)
{
    SDL_Texture* target = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_TRUE(SDL_SetRenderTarget(renderer(), target));
    ASSERT_TRUE(BuildTextureAtlas(renderer()));
    EXPECT_EQ(SDL_GetRenderTarget(renderer()), target);
    // The texture is taken off the renderer before it is destroyed.
    SDL_SetRenderTarget(renderer(), nullptr);
    DestroyTextureAtlas();
    SDL_DestroyTexture(target);
}

TEST(AtlasFailureTest, NoRendererIsAFailureAndLeavesNoAtlas)
{
    SdlSession session;
    EXPECT_FALSE(BuildTextureAtlas(nullptr));
    EXPECT_EQ(SpriteAtlas.texture, nullptr);
}

// A fresh 32 x 32 transparent target for painting tests.
class PaintTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        target = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 32, 32);
        ASSERT_TRUE(target);
        SDL_SetRenderTarget(renderer(), target);
        // The contents of a new target texture are undefined until it is cleared.
        SetDrawColor(renderer(), Clear);
        SDL_RenderClear(renderer());
        SDL_SetRenderTarget(renderer(), nullptr);
    }
    void TearDown() override { SDL_DestroyTexture(target); }

    // Does not clear the target first, so a second call paints on top of the first picture. The
    // target is reset before the pixels are read.
    template <typename Paint>
    ArtImage PaintInto(Paint paint)
    {
        SDL_SetRenderTarget(renderer(), target);
        paint();
        SDL_SetRenderTarget(renderer(), nullptr);
        return ReadTexturePixels(renderer(), target);
    }

    SDL_Texture* target = nullptr;
};

TEST_F(PaintTest, IdsOutsideTheAtlasPaintNothing)
{
    const ArtImage painted = PaintInto([&] {
        // The last sprite is 20, so 21 is just past the end and -1 just before the start.
        PaintSprite(renderer(), SpriteId(21), 4, 4);
        PaintSprite(renderer(), SpriteId(-1), 4, 4);
    });
    EXPECT_TRUE(std::all_of(painted.pixels.begin(), painted.pixels.end(), [](PackedColor c) { return c == Clear; }));
}

TEST_F(PaintTest, PaintingTwiceGivesTheSamePixels)
{
    const ArtImage once = PaintInto([&] { PaintSprite(renderer(), SpriteBomb, 3, 5); });
    // Paints over the first result, so equal pixels show that repeating the paint adds nothing.
    const ArtImage twice = PaintInto([&] { PaintSprite(renderer(), SpriteBomb, 3, 5); });
    EXPECT_EQ(once.pixels, twice.pixels);
    // Pixel (9, 1) of the picture lands at (12, 6) when painted at (3, 5).
    EXPECT_EQ(once.At(3 + 9, 5 + 1), SpritePixel(SpriteBomb, 9, 1));
}

TEST_F(PaintTest, PaintRunFillsOneStripFromTheOrigin)
{
    const PackedColor red = MakePackedColor(255, 0, 0);
    const ArtImage painted = PaintInto([&] { PaintRun(PaintOrigin{renderer(), 10, 20}, 2, 3, 4, red); });
    int lit = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Origin (10, 20) plus the run's (2, 3) gives row 23, and a length of 4 covers x 12 to
            // 15.
            const bool inside = y == 23 && x >= 12 && x < 16;
            EXPECT_EQ(painted.At(x, y), inside ? red : Clear) << x << ", " << y;
            lit += inside;
        }
    }
    EXPECT_EQ(lit, 4);
}

TEST_F(PaintTest, PaintAtlasCellRestoresTheClip)
{
    const SDL_Rect clip{0, 0, 30, 30};
    SDL_Rect after{};
    bool enabledAfter = false;
    PaintInto([&] {
        SDL_SetRenderClipRect(renderer(), &clip);
        PaintAtlasCell(renderer(), SpriteRoad, 8, 8);
        // Read inside the callback because SDL keeps a separate clip for each render target.
        enabledAfter = SDL_RenderClipEnabled(renderer());
        SDL_GetRenderClipRect(renderer(), &after);
        // Second round without a clip: painting a cell must leave clipping off, not merely restore
        // a rectangle.
        SDL_SetRenderClipRect(renderer(), nullptr);
        PaintAtlasCell(renderer(), SpriteRoad, 8, 8);
        EXPECT_FALSE(SDL_RenderClipEnabled(renderer()));
    });
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.w, 30);
}

TEST_F(AtlasTest, IconShowsThePlayerInFourByFourBlocks)
{
    SDL_Surface* icon = CreateAtlasIconSurface(renderer());
    ASSERT_TRUE(icon) << SDL_GetError();
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    EXPECT_EQ(icon->format, SDL_PIXELFORMAT_RGBA8888);
    const ArtImage image = ImageOfSurface(icon);
    // The image is still read after this, so it has to hold its own pixels.
    SDL_DestroySurface(icon);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Dividing by 4 maps each block to one sprite pixel, up to 63 / 4 = 15.
            ASSERT_EQ(image.At(x, y), SpritePixel(SpritePlayer, x / 4, y / 4)) << x << ", " << y;
        }
    }
    EXPECT_EQ(image.At(0, 0), Clear);
}

TEST_F(AtlasTest, IconNeedsTheAtlas)
{
    DestroyTextureAtlas();
    // The icon is read from the atlas texture, so without one both calls report failure.
    EXPECT_EQ(CreateAtlasIconSurface(renderer()), nullptr);
    EXPECT_FALSE(SetWindowIconFromAtlas(canvas.window(), renderer()));
}

TEST_F(AtlasTest, IconReadingRestoresTheRenderTarget)
{
    SDL_Surface* icon = CreateAtlasIconSurface(renderer());
    SDL_DestroySurface(icon);
    // The target was the window before the call, which SDL reports as null.
    EXPECT_EQ(SDL_GetRenderTarget(renderer()), nullptr);
}

} // namespace
