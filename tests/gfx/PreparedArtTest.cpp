// Art prepared at its drawn size must leave exactly the pixels of the scaled atlas copies it
// replaces, follow a wider canvas, and go with the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/PreparedArt.h"
#include "gfx/Primitives.h"
#include "gfx/RoadDraw.h"
#include "gfx/SpriteDraw.h"
#include "tests/gfx/PlayCanvas.h"

namespace {

// Tiling as one scaled, clipped atlas copy per tile, the way the tiles are defined.
void TileByTile(SDL_Renderer* r, SpriteId tile, int x0, int y0, int w, int h, int px, int py)
{
    constexpr int Size = 32;
    const SDL_Rect clip{x0, y0, w, h};
    SDL_SetRenderClipRect(r, &clip);
    // Blending is off so that a later tile replaces what it overlaps.
    SDL_SetTextureBlendMode(SpriteAtlas.texture, SDL_BLENDMODE_NONE);
    // Starting one tile early fills the strip that the phase leaves open. With x0 = 3 and px = 13
    // the first tile begins at -16, the next at 16, and the clip cuts off what lies left of 3.
    // With a phase of 0 the first tile is clipped away entirely.
    for (int ty = y0 + py - Size; ty < y0 + h; ty += Size) {
        for (int tx = x0 + px - Size; tx < x0 + w; tx += Size) {
            // Each tile is drawn 33 high on a pitch of 32, so its last row reaches into the tile
            // below. Rows are drawn from top to bottom, and the lower tile then overwrites that
            // row; another order would leave different pixels.
            const SDL_FRect to{float(tx), float(ty), float(Size), float(Size + 1)};
            SDL_RenderTexture(r, SpriteAtlas.texture, &SpriteAtlas.rects[tile], &to);
        }
    }
    // The atlas texture is shared with sprite drawing, which needs blending, and the blend mode
    // stays with the texture until it is set again.
    SDL_SetTextureBlendMode(SpriteAtlas.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderClipRect(r, nullptr);
}

struct BandCase {
    std::string name;
    SpriteId tile;
    int x, y, w, h; // whole pixels
    int ox, oy;     // offsets in 0..31, which are also the phases
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class PreparedTileRows : public PlayCanvasTest, public testing::WithParamInterface<BandCase> {
protected:
    void SetUp() override { Open(1280, 720, 1280); }
};

TEST_P(PreparedTileRows, GiveTheTileByTilePixels)
{
    const BandCase c = GetParam();
    const PixelImage fast = Drawn([&](SDL_Renderer* r) {
        DrawTiled(r, c.tile, float(c.x), float(c.y), float(c.w), float(c.h), float(c.ox), float(c.oy), 2.0f);
    });
    const PixelImage reference = Drawn([&](SDL_Renderer* r) { TileByTile(r, c.tile, c.x, c.y, c.w, c.h, c.ox, c.oy); });
    EXPECT_EQ(DifferingPixels(fast, reference, 0, 0, 1280, 720), 0);
    // Matching pixels alone would not show which path drew them. The row stays in the atlas after
    // drawing, so its texture tells that one was prepared.
    EXPECT_NE(SpriteAtlas.tileRows[c.tile].texture, nullptr) << "the band was drawn from a prepared row";
}

// The bands cover phases on one, both or neither axis, cuts through tiles on every edge, and bands
// smaller than the 32-pixel tile. The last one runs to column 1400 and row 850, beyond the 1280 x
// 720 canvas.
INSTANTIATE_TEST_SUITE_P(
    Bands, PreparedTileRows,
    testing::Values(BandCase{"WholeCanvasRoad", SpriteRoad, 480, 0, 320, 720, 0, 0},
                    BandCase{"GroundCutOnEveryEdge", SpriteGroundGrass, 3, 17, 455, 301, 13, 7},
                    BandCase{"WaterPhaseOnBothAxes", SpriteGroundWater, 800, 0, 480, 325, 31, 1},
                    BandCase{"BandBelowASplit", SpriteBridgeRoad, 480, 324, 320, 396, 0, 25},
                    BandCase{"BandThinnerThanATile", SpriteGroundEarth, 0, 100, 480, 20, 5, 9},
                    BandCase{"BandNarrowerThanATile", SpriteGroundSoil, 40, 0, 30, 720, 3, 0},
                    BandCase{"ReachingPastTheCanvas", SpriteGroundSoil, 1200, 650, 200, 200, 2, 2}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

class PreparedArtTest : public PlayCanvasTest {};

TEST_F(PreparedArtTest, ARowIsPaintedAgainForAWiderCanvas)
{
    Open(2560, 720, 2560);
    // The canvas is already wide; only the global is lowered, so that the first row is prepared
    // for 960. Raising it again later on the same renderer forces the row to be replaced and not
    // merely built afresh.
    LogicalWidth = 960;
    const PixelImage narrow = Drawn([](SDL_Renderer* r) { DrawTiled(r, SpriteRoad, 0, 0, 900, 100, 0, 0, 2.0f); });
    const int narrowTiles = SpriteAtlas.tileRows[SpriteRoad].tiles;
    LogicalWidth = 2560;
    const PixelImage wide = Drawn([](SDL_Renderer* r) { DrawTiled(r, SpriteRoad, 7, 0, 2500, 300, 4, 6, 2.0f); });
    EXPECT_GT(SpriteAtlas.tileRows[SpriteRoad].tiles, narrowTiles);
    // Covering 2500 pixels takes at least 79 tiles of 32, as 78 reach only 2496.
    EXPECT_GE(SpriteAtlas.tileRows[SpriteRoad].tiles * 32, 2500);
    const PixelImage reference = Drawn([](SDL_Renderer* r) { TileByTile(r, SpriteRoad, 7, 0, 2500, 300, 4, 6); });
    EXPECT_EQ(DifferingPixels(wide, reference, 0, 0, 2560, 720), 0);
    // The narrow picture was read back before the row was replaced, so it still shows what the
    // shorter row drew.
    EXPECT_EQ(DifferingPixels(narrow, Drawn([](SDL_Renderer* r) { TileByTile(r, SpriteRoad, 0, 0, 900, 100, 0, 0); }),
                              0, 0, 2560, 720),
              0);
}

TEST_F(PreparedArtTest, SpritesAndFlashesGiveTheScaledCopyPixels)
{
    Open(1280, 720, 1280);
    // Over stripes of colour, so that every blended pixel shows how it was blended.
    const auto background = [](SDL_Renderer* r) {
        // The 64 stripes cover 128 columns, enough for the widest sprite, which spans columns 25
        // to 95. The blue value wraps past 255, which only adds variety.
        for (int i = 0; i < 64; ++i) {
            FillRect(r, float(i * 2), 0, 2, 200, MakePackedColor(uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 7)));
        }
    };
    struct Size {
        float w, h;
    };
    // The first two sizes of a sprite are prepared; a third is drawn from the atlas.
    for (const Size size : {Size{26, 26}, Size{70.2f, 18.2f}, Size{31.2f, 31.2f}}) {
        for (uint32_t i = 0; i < SpriteCount; ++i) {
            const SpriteId id = SpriteId(i);
            // The expected copy uses whole-pixel sizes around an unrounded centre: 70.2 x 18.2
            // becomes 70 x 18, with its left edge at 60 - 35 = 25.
            const float w = std::round(size.w);
            const float h = std::round(size.h);
            const SDL_FRect to{60.0f - w / 2.0f, 70.0f - h / 2.0f, w, h};
            const PixelImage drawn = Drawn([&](SDL_Renderer* r) {
                background(r);
                DrawSprite(r, id, 60, 70, size.w, size.h);
                // The flash is centred 60 pixels below the sprite, far enough that the two do not
                // overlap at these sizes and each is blended with the stripes alone.
                DrawSpriteFlash(r, id, 60, 130, size.w, size.h, MakePackedColor(255, 60, 60, 183));
            });
            const PixelImage copied = Drawn([&](SDL_Renderer* r) {
                background(r);
                SDL_RenderTexture(r, SpriteAtlas.texture, &SpriteAtlas.rects[id], &to);
                // A flash is the sprite multiplied by a colour and an alpha, so the reference sets
                // both on the atlas texture. They must return to 255 afterwards, or the next
                // sprite drawn from the atlas would be tinted and faint.
                SDL_SetTextureColorMod(SpriteAtlas.texture, 255, 60, 60);
                SDL_SetTextureAlphaMod(SpriteAtlas.texture, 183);
                const SDL_FRect flash{to.x, to.y + 60.0f, w, h};
                SDL_RenderTexture(r, SpriteAtlas.texture, &SpriteAtlas.rects[id], &flash);
                SDL_SetTextureColorMod(SpriteAtlas.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(SpriteAtlas.texture, 255);
            });
            EXPECT_EQ(DifferingPixels(drawn, copied, 0, 0, 200, 200), 0) << "sprite " << i << " at " << size.w;
        }
    }
    // The last slot being filled shows that the pixel comparison above covered prepared copies and
    // not only atlas draws.
    EXPECT_NE(SpriteAtlas.sprites[SpritePlayer][PreparedSizesPerSprite - 1].texture, nullptr);
}

TEST_F(PreparedArtTest, OneToOneOnlyWhenALogicalPixelIsAnOutputPixel)
{
    Open(1280, 720, 1280);
    EXPECT_TRUE(DrawsOneToOne(renderer()));
    SDL_Texture* target =
        SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 64);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(SDL_SetRenderTarget(renderer(), target));
    EXPECT_FALSE(DrawsOneToOne(renderer())) << "a render target";
    // The target is detached before its texture is destroyed, so the renderer is back on its
    // normal output.
    SDL_SetRenderTarget(renderer(), nullptr);
    SDL_DestroyTexture(target);
    Open(640, 360, 1280);
    EXPECT_FALSE(DrawsOneToOne(renderer())) << "shown at half size";
    // The output has 80 rows more than the canvas, but the width fits exactly, so the scale stays
    // at one.
    Open(1280, 800, 1280);
    EXPECT_TRUE(DrawsOneToOne(renderer())) << "letterboxed at 1:1";
}

TEST_F(PreparedArtTest, PreparedArtGoesWithTheAtlas)
{
    Open(1280, 720, 1280);
    // The picture itself is not used; drawing is what makes the atlas prepare a tile row and a
    // sprite.
    Drawn([](SDL_Renderer* r) {
        DrawTiled(r, SpriteGroundSoil, 0, 0, 480, 720, 0, 0, 2.0f);
        DrawSprite(r, SpriteEnemyLight, 100, 100, 26, 26);
    });
    // Without these checks the test would also pass if nothing had ever been prepared.
    ASSERT_NE(SpriteAtlas.tileRows[SpriteGroundSoil].texture, nullptr);
    ASSERT_NE(SpriteAtlas.sprites[SpriteEnemyLight][0].texture, nullptr);
    DestroyTextureAtlas();
    // Every id and every size slot is checked, not just the two used above, since a leftover
    // pointer would refer to a destroyed texture and could be drawn from after the next build.
    for (uint32_t i = 0; i < SpriteCount; ++i) {
        EXPECT_EQ(SpriteAtlas.tileRows[i].texture, nullptr) << i;
        for (const PreparedSprite& prepared : SpriteAtlas.sprites[i]) {
            EXPECT_EQ(prepared.texture, nullptr) << i;
        }
    }
}

} // namespace
