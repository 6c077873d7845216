/*
 * Paints the scrolling scenery of one horizontal band at a time: ground, road or bridge deck, and
 * bushes. DrawGround and DrawRoad turn the scroll position into a tile phase measured from the
 * band's top, so bands that meet share one vertical grid, and DrawTiled copies the tiles from the
 * shared atlas. Rails and posts go through the shared bridge batch after the deck tiles and so lie
 * on top of them. DrawTiled changes the renderer's clip and the atlas blend mode while it works
 * and puts both back before it returns.
 */
#include "gfx/RoadDraw.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "gfx/DrawBatches.h"
#include "gfx/PackedColor.h"
#include "gfx/RectBatch.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/SpriteDraw.h"
#include "gfx/PreparedArt.h"

namespace {

constexpr float CanvasHeight = float(LogicalHeight);

constexpr float WaterDriftPixelsPerSecond = 18.0f;
constexpr float WaterWobblePixels = 6.0f;

// Sizes before the rail scale is applied: at 1.4 a rail is 7 pixels wide and posts 4 pixels high
// repeat every 28 pixels.
constexpr float RailWidthBase = 5.0f;
constexpr float PostStepBase = 20.0f;
constexpr float PostHeightBase = 3.0f;
constexpr PackedColor RailColor = MakePackedColor(128, 135, 144);
constexpr PackedColor PostColor = MakePackedColor(170, 178, 188);

// Each side has one bush per pitch. The right row sits 19.6 pixels lower than the left, so the two
// sides never line up.
constexpr float BushPitchPixels = 72.8f;
constexpr float BushLeftRowOffset = 14.0f;
constexpr float BushRightRowOffset = 33.6f;
constexpr float BushInsetPixels = 25.2f;
constexpr float BushSizePixels = 25.2f;
// One pitch below the canvas, so the last row whose centre can lie on it is reached.
constexpr float BushLoopEndY = 792.8f;

// Rounded, truncated and at least 1.
int32_t WholeAtLeastOne(float value)
{
    // A NaN fails the comparison and gives 1, and the upper bound keeps the cast inside the int
    // range. 0.4 gives 1 and 2.6 gives 3, so tile sizes and steps used as divisors or loop
    // increments are never zero.
    const float rounded = std::round(value);
    return rounded >= 1.0f ? int32_t(std::min(rounded, 1.0e6f)) : 1;
}

// The road and ground tiles cover their whole cell with opaque pixels: copied without blending
// they give the same pixels, and the renderer's plain scaled copy is about twice as fast.
bool IsOpaqueTile(SpriteId sprite) { return sprite >= SpriteRoad && sprite <= SpriteGroundGrass; }

SpriteId GroundTile(RoadTheme theme)
{
    switch (theme) {
    case ThemeWater: return SpriteGroundWater;
    case ThemeEarth: return SpriteGroundEarth;
    case ThemeGrass: return SpriteGroundGrass;
    default: return SpriteGroundSoil;
    }
}

// Whole multiples of u closest to the value.
float SnapToStep(float value, float u) { return u * std::round(value / u); }

} // namespace

int32_t WrapPhase(float value, int32_t period)
{
    if (!std::isfinite(value) || period <= 0) {
        return 0;
    }
    // The remainder of the floor is exact in floats, also where the value leaves the int range.
    float phase = std::fmod(std::floor(value), float(period));
    // fmod keeps the sign of its first operand, so negative phases are lifted by one period: -3.5
    // with period 32 floors to -4 and becomes 28.
    if (phase < 0.0f) {
        phase += float(period);
    }
    // With a very large period the float addition can round up to the period itself; the remainder
    // keeps the result below it.
    return int32_t(phase) % period;
}

void DrawTiled(SDL_Renderer* renderer, SpriteId sprite, float x, float y, float w, float h, float ox, float oy,
               float scale)
{
    if (!SpriteAtlas.texture || !IsSpriteId(sprite) || !(w > 0.0f) || !(h > 0.0f) || !(scale > 0.0f)) {
        return;
    }
    // The clip grows outward to whole pixels so that a fractional edge is still covered: x 10.4
    // with w 20.2 ends at 30.6 and gives the clip 10 to 31.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const int x1 = int(std::ceil(x + w));
    const int y1 = int(std::ceil(y + h));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clip.w <= 0 || clip.h <= 0) {
        return;
    }
    const SDL_FRect& cell = SpriteAtlas.rects[sprite];
    const int tw = WholeAtLeastOne(cell.w * scale);
    const int th = WholeAtLeastOne(cell.h * scale);

    SDL_BlendMode atlasBlend = SDL_BLENDMODE_BLEND;
    // Blending is switched off only if the current mode could be read, because that mode has to be
    // restored at the end.
    const bool plainCopy = IsOpaqueTile(sprite) && SDL_GetTextureBlendMode(SpriteAtlas.texture, &atlasBlend);
    if (plainCopy) {
        SDL_SetTextureBlendMode(SpriteAtlas.texture, SDL_BLENDMODE_NONE);
    }
    // At 1:1 the tiles that the clip leaves whole come from the prepared row in one unscaled copy
    // per row; tiles the clip cuts are still copied one by one, as the renderer rounds a cut
    // scaled copy its own way.
    const PreparedTileRow* row = plainCopy && DrawsOneToOne(renderer)
                                     ? PreparedTileRowFor(renderer, sprite, tw, th, clip.w / tw + 1)
                                     : nullptr;

    const bool clipWasOn = SDL_RenderClipEnabled(renderer);
    SDL_Rect savedClip{0, 0, 0, 0};
    if (clipWasOn) {
        SDL_GetRenderClipRect(renderer, &savedClip);
    }
    SDL_SetRenderClipRect(renderer, &clip);

    // Whole tiles must also lie inside the viewport, which clips as well.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_Rect whole{0, 0, 0, 0};
    if (row && !(SDL_GetRenderViewport(renderer, &viewport) && SDL_GetRectIntersection(&clip, &viewport, &whole))) {
        row = nullptr;
    }
    // These bounds are used only while row is set; without a prepared row the rectangle may be
    // empty and every tile is copied singly.
    const int wholeLeft = whole.x;
    const int wholeRight = whole.x + whole.w;
    const int wholeTop = whole.y;
    const int wholeBottom = whole.y + whole.h;

    const auto copyTile = [&](int tx, int ty) {
        const SDL_FRect to{float(tx), float(ty), float(tw), float(th + 1)};
        SDL_RenderTexture(renderer, SpriteAtlas.texture, &cell, &to);
    };
    // Both phases lie in 0 to size - 1, so starting one tile earlier puts the first tile at or
    // before the clip's corner and leaves no gap there. With th 32 and py 5 the first row starts
    // 27 pixels above y0.
    const int px = WrapPhase(ox, tw);
    const int py = WrapPhase(oy, th);
    // Each tile reaches one pixel into the next row so no seam opens between rows.
    for (int ty = y0 + py - th; ty < y1; ty += th) {
        int tx = x0 + px - tw;
        // The strip is th + 1 high, so the overlapping pixel must fit as well before the row
        // counts as whole.
        if (row && ty >= wholeTop && ty + th + 1 <= wholeBottom) {
            for (; tx < wholeLeft; tx += tw) {
                copyTile(tx, ty);
            }
            const int wholeStart = tx;
            while (tx + tw <= wholeRight) {
                tx += tw;
            }
            // At most clip.w / tw tiles can be whole, one fewer than the row was requested with: a
            // clip of 100 and tiles of 32 ask for 4 and use up to 3.
            if (tx > wholeStart) {
                const float stripW = float(tx - wholeStart);
                const SDL_FRect from{0.0f, 0.0f, stripW, float(th + 1)};
                const SDL_FRect to{float(wholeStart), float(ty), stripW, float(th + 1)};
                SDL_RenderTexture(renderer, row->texture, &from, &to);
            }
        }
        // Finishes the tiles cut on the right, or draws the complete row when no strip was used.
        for (; tx < x1; tx += tw) {
            copyTile(tx, ty);
        }
    }

    SDL_SetRenderClipRect(renderer, clipWasOn ? &savedClip : nullptr);
    if (plainCopy) {
        SDL_SetTextureBlendMode(SpriteAtlas.texture, atlasBlend);
    }
}

void DrawGround(SDL_Renderer* renderer, const Game& game, RoadTheme theme, float top, float bottom,
                int32_t flowDirection, float scale)
{
    const float h = bottom - top;
    if (!(h > 0.0f)) {
        return;
    }
    const SpriteId tile = GroundTile(theme);
    // Subtracting top cancels the band's own position: with scroll 130 and tiles of 32, a band at
    // 100 gets phase 30 and one at 200 gets 26, and both have a tile edge at 130 plus a multiple
    // of 32.
    const float oy = game.RoadScroll - top;
    float leftX = 0.0f;
    float rightX = 0.0f;
    if (theme == ThemeWater) {
        const float t = game.GameTime;
        const float drift = WaterDriftPixelsPerSecond * t * float(flowDirection);
        // The water moves in whole tile pixels only.
        const float u = float(WholeAtLeastOne(scale));
        // The two sides wobble at different rates and phases but share the drift. At scale 2 the
        // offset snaps to even pixels, so 7.3 becomes 8.
        leftX = SnapToStep(WaterWobblePixels * std::sin(2.1f * t + 0.03f * top) + drift, u);
        rightX = SnapToStep(WaterWobblePixels * std::sin(2.3f * t + 0.027f * top + 1.35f) + drift, u);
    }
    const float left = RoadLeft();
    const float right = RoadRight();
    DrawTiled(renderer, tile, 0.0f, top, left, h, leftX, oy, scale);
    DrawTiled(renderer, tile, right, top, float(LogicalWidth) - right, h, rightX, oy, scale);
}

void DrawRoad(SDL_Renderer* renderer, const Game& game, RoadTheme theme, float top, float bottom, float scale,
              float railScale)
{
    const float h = bottom - top;
    if (!(h > 0.0f)) {
        return;
    }
    const bool bridge = theme == ThemeWater;
    const float left = RoadLeft();
    const float right = RoadRight();
    DrawTiled(renderer, bridge ? SpriteBridgeRoad : SpriteRoad, left, top, RoadWidth, h, 0.0f,
              game.RoadScroll - top, scale);
    if (!bridge) {
        return;
    }
    const float a = std::clamp(top, 0.0f, CanvasHeight);
    const float b = std::clamp(bottom, 0.0f, CanvasHeight);
    if (!(a < b)) {
        return;
    }
    const float rw = std::round(RailWidthBase * railScale);
    // Both rails stand one rail width in from the road's edge: at width 7 they cover left + 7 to
    // left + 14 and right - 14 to right - 7.
    const float leftRail = left + rw;
    const float rightRail = right - 2.0f * rw;
    RectBatch& batch = DrawBatches.bridge;
    BeginRectBatch(batch, renderer);
    BatchRect(batch, leftRail, a, rw, b - a, RailColor);
    BatchRect(batch, rightRail, a, rw, b - a, RailColor);

    const int step = WholeAtLeastOne(PostStepBase * railScale);
    const int postH = WholeAtLeastOne(PostHeightBase * railScale);
    const int ya = int(std::floor(a));
    const int yb = int(std::ceil(b));
    // Starts one step above the canvas so that a post entering at the top is drawn in part.
    for (int p = WrapPhase(game.RoadScroll, step) - step; p <= step + 719; p += step) {
        // Posts are cut to the band, so one that crosses a border is completed by the neighbouring
        // band: a post from 98 to 102 in a band starting at 100 fills 100 to 102.
        const int spanTop = std::max(ya, p);
        const int spanBottom = std::min(p + postH, yb);
        if (spanTop < spanBottom) {
            const float spanH = float(spanBottom - spanTop);
            // The first post's change of colour sends the queued rails, which puts the posts on
            // top of them.
            BatchRect(batch, leftRail, float(spanTop), rw, spanH, PostColor);
            BatchRect(batch, rightRail, float(spanTop), rw, spanH, PostColor);
        }
    }
    // The last posts are still queued here, and the next BeginRectBatch would discard them.
    FlushRects(batch);
}

void DrawRoadsideBushes(SDL_Renderer* renderer, RoadTheme theme, float scroll, float top, float bottom)
{
    if (theme != ThemeEarth && theme != ThemeGrass) {
        return;
    }
    const float a = std::clamp(top, 0.0f, CanvasHeight);
    const float b = std::clamp(bottom, 0.0f, CanvasHeight);
    if (!(a < b) || !std::isfinite(scroll)) {
        return;
    }
    const SpriteId bush = theme == ThemeEarth ? SpriteBushEarth : SpriteBushGrass;
    const float leftX = RoadLeft() - BushInsetPixels;
    const float rightX = RoadRight() + BushInsetPixels;
    for (float y = std::fmod(scroll, BushPitchPixels) - BushPitchPixels; y < BushLoopEndY;
         y += BushPitchPixels) {
        const float yl = y + BushLeftRowOffset;
        const float yr = y + BushRightRowOffset;
        // The test is half open and uses the unrounded centre, so a bush exactly on the border of
        // two adjoining bands is drawn by the lower one only.
        if (a <= yl && yl < b) {
            DrawSprite(renderer, bush, leftX, std::round(yl), BushSizePixels, BushSizePixels);
        }
        if (a <= yr && yr < b) {
            DrawSprite(renderer, bush, rightX, std::round(yr), BushSizePixels, BushSizePixels);
        }
    }
}
