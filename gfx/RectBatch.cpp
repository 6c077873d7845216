#include "gfx/RectBatch.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdint>

#include "gfx/Primitives.h"

namespace {

// The same bound as FillCircle: a disc far larger than any canvas only needs to be bounded.
constexpr int64_t MaxDiscSpans = 1 << 20;
// Rows kept beyond the output's edges, so rounding at the edge never loses a visible span.
constexpr float RowMarginPixels = 2.0f;

struct RowRange {
    float top;
    float bottom;
};

// Logical rows that reach the window when the logical presentation is in force; everything
// otherwise (render targets, no presentation) counts as visible.
RowRange VisibleRows(SDL_Renderer* renderer)
{
    const RowRange all{-INFINITY, INFINITY};
    if (!renderer || SDL_GetRenderTarget(renderer)) {
        return all;
    }
    int logicalW = 0;
    int logicalH = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetRenderLogicalPresentation(renderer, &logicalW, &logicalH, &mode) ||
        mode == SDL_LOGICAL_PRESENTATION_DISABLED || logicalH <= 0) {
        return all;
    }
    SDL_FRect shown{0.0f, 0.0f, 0.0f, 0.0f};
    int outputW = 0;
    int outputH = 0;
    if (!SDL_GetRenderLogicalPresentationRect(renderer, &shown) || !(shown.h > 0.0f) ||
        !SDL_GetRenderOutputSize(renderer, &outputW, &outputH) || outputH <= 0) {
        return all;
    }
    const float perOutputRow = float(logicalH) / shown.h;
    return RowRange{-shown.y * perOutputRow - RowMarginPixels,
                    (float(outputH) - shown.y) * perOutputRow + RowMarginPixels};
}

} // namespace

constexpr size_t TypicalFrameRects = 1024;

RectBatch MakeRectBatch(SDL_Renderer* renderer)
{
    RectBatch batch;
    BeginRectBatch(batch, renderer);
    return batch;
}

void BeginRectBatch(RectBatch& batch, SDL_Renderer* renderer)
{
    batch.renderer = renderer;
    batch.color = 0;
    batch.rects.clear();
    if (batch.rects.capacity() < TypicalFrameRects) {
        batch.rects.reserve(TypicalFrameRects);
    }
}

void BatchRect(RectBatch& batch, float x, float y, float w, float h, PackedColor color)
{
    if (!batch.rects.empty() && batch.color != color) {
        FlushRects(batch);
    }
    batch.color = color;
    batch.rects.push_back(SDL_FRect{x, y, w, h});
}

void FlushRects(RectBatch& batch)
{
    if (batch.rects.empty()) {
        return;
    }
    FillRects(batch.renderer, batch.rects.data(), int(batch.rects.size()), batch.color);
    batch.rects.clear();
}

void BatchDisc(RectBatch& batch, float cx, float cy, float radius, PackedColor color)
{
    if (!(radius >= 0.0f)) {
        return;
    }
    const float rounded = std::round(radius);
    const int64_t n = rounded < float(MaxDiscSpans) ? int64_t(rounded) : MaxDiscSpans;
    int64_t first = -n;
    int64_t last = n;
    const RowRange rows = VisibleRows(batch.renderer);
    if (std::isfinite(rows.top) && std::isfinite(cy)) {
        // Only rows whose span can touch the output: top - 1 < cy + dy < bottom.
        const float lowest = std::floor(rows.top - cy);
        const float highest = std::ceil(rows.bottom - cy);
        if (lowest > float(last) || highest < float(first)) {
            return;
        }
        if (lowest > float(first)) {
            first = int64_t(lowest);
        }
        if (highest < float(last)) {
            last = int64_t(highest);
        }
    }
    const float r2 = radius * radius;
    for (int64_t dy = first; dy <= last; ++dy) {
        float d = r2 - float(dy * dy);
        if (!(d > 0.0f)) {
            d = 0.0f;
        }
        const float half = std::sqrt(d);
        BatchRect(batch, cx - half, cy + float(dy), 2.0f * half + 1.0f, 1.0f, color);
    }
}
