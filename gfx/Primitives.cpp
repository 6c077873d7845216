/*
 * Fills rectangles, discs and bullets with packed colours and finds the pixel grid that suits a
 * shrunken canvas. The shapes end in SDL fill calls after SetDrawColor, which leaves the
 * renderer's draw colour changed. PixelUnit gives the grid step, and DrawBullet takes such a step
 * to snap and size its two rectangles.
 */
#include "gfx/Primitives.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/LogicalCanvas.h"

void SetDrawColor(SDL_Renderer* renderer, PackedColor color)
{
    SDL_SetRenderDrawColor(renderer, PackedRed(color), PackedGreen(color), PackedBlue(color), PackedAlpha(color));
}

void FillRects(SDL_Renderer* renderer, const SDL_FRect* rects, int count, PackedColor color)
{
    SetDrawColor(renderer, color);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // An opaque colour looks the same blended or not, so blending is switched off for the fill.
    // The flag is true only if that switch worked, so the old mode is put back exactly when it was
    // changed.
    const bool unblended = PackedAlpha(color) == 255 && SDL_GetRenderDrawBlendMode(renderer, &mode) &&
                           mode == SDL_BLENDMODE_BLEND && SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(renderer, rects, count);
    if (unblended) {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
}

void FillRect(SDL_Renderer* renderer, float x, float y, float w, float h, PackedColor color)
{
    const SDL_FRect rect{x, y, w, h};
    FillRects(renderer, &rect, 1, color);
}

float SnapToUnit(float value, int unit)
{
    const float u = float(unit >= 1 ? unit : 1);
    // With a unit of 4, the value 10 becomes 4 * round(2.5) = 12.
    return u * std::round(value / u);
}

int PixelUnit(SDL_Renderer* renderer)
{
    if (!renderer) {
        return 1;
    }
    SDL_FRect shown{0.0f, 0.0f, 0.0f, 0.0f};
    if (!SDL_GetRenderLogicalPresentationRect(renderer, &shown)) {
        return 1;
    }
    if (shown.w <= 0.0f || shown.h <= 0.0f) {
        return 1;
    }
    float scale = std::min(shown.h / float(LogicalHeight), shown.w / float(LogicalWidth));
    if (scale > 0.0001f) {
        if (scale >= 1.0f) {
            return 1;
        }
    } else {
        // Also catches a scale that is not a number.
        scale = 0.0001f;
    }
    // A canvas shown at 0.4 of its size gives round(2.5) = 3 logical pixels per step. The lower
    // bound on the scale keeps this to 10000 at most.
    return std::max(1, int(std::round(1.0f / scale)));
}

namespace {
constexpr int64_t MaxCircleSpans = 1 << 20;
}

void FillCircle(SDL_Renderer* renderer, float cx, float cy, float radius, PackedColor color)
{
    if (!(radius >= 0.0f)) {
        return;
    }
    SetDrawColor(renderer, color);
    // A disc far larger than any canvas only needs to be bounded, not exact.
    const float rounded = std::round(radius);
    // The cap is applied before the conversion, since a huge or infinite float has no valid
    // integer value.
    const int64_t n = rounded < float(MaxCircleSpans) ? int64_t(rounded) : MaxCircleSpans;
    const float r2 = radius * radius;
    for (int64_t dy = -n; dy <= n; ++dy) {
        float d = r2 - float(dy * dy);
        // Rounding the radius up can add a row outside the disc: for 2.6, row 3 gives 6.76 - 9,
        // which is held at 0 and leaves a span one pixel wide.
        if (!(d > 0.0f)) {
            d = 0.0f;
        }
        const float half = std::sqrt(d);
        const SDL_FRect span{cx - half, cy + float(dy), 2.0f * half + 1.0f, 1.0f};
        SDL_RenderFillRect(renderer, &span);
    }
}

void DrawBullet(SDL_Renderer* renderer, float x, float y, int unit, bool pointsUp, PackedColor outer,
                PackedColor inner)
{
    const float snappedX = SnapToUnit(x, unit);
    const float snappedY = SnapToUnit(y, unit);
    const float u = float(unit >= 1 ? unit : 1);
    // At unit 1 and y = 100, an upward bullet covers rows 95 to 100 and a downward one 99 to 104.
    // The inner bar leaves a border of one unit on each side.
    const float top = pointsUp ? snappedY - 5.0f * u : snappedY - u;
    FillRect(renderer, snappedX - u, top, 3.0f * u, 6.0f * u, outer);
    FillRect(renderer, snappedX, top + u, u, 4.0f * u, inner);
}
