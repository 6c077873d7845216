/*
 * Turns shots into snapped body and core rectangles, kept in two lists that grow and empty
 * together. BeginShotBatch fixes the colours, direction and unit for all the shots that follow,
 * BatchShot sends the batch early when an overlap demands it, and a closing FlushShots is needed
 * to send the rest.
 */
#include "gfx/ShotBatch.h"

#include <SDL3/SDL.h>

#include "gfx/Primitives.h"

namespace {

// Whether the two rectangles come closer than the margin: rectangles kept a margin apart can
// never share an output pixel, however the renderer rounds their edges.
bool Near(const SDL_FRect& a, const SDL_FRect& b, float margin)
{
    return a.x < b.x + b.w + margin && b.x < a.x + a.w + margin && a.y < b.y + b.h + margin &&
           b.y < a.y + a.h + margin;
}

void Send(SDL_Renderer* renderer, std::vector<SDL_FRect>& rects, PackedColor color)
{
    if (rects.empty()) {
        return;
    }
    FillRects(renderer, rects.data(), int(rects.size()), color);
    rects.clear();
}

} // namespace

ShotBatch MakeShotBatch(SDL_Renderer* renderer, int unit, bool pointsUp, PackedColor outer, PackedColor inner)
{
    ShotBatch batch;
    BeginShotBatch(batch, renderer, unit, pointsUp, outer, inner);
    return batch;
}

void BeginShotBatch(ShotBatch& batch, SDL_Renderer* renderer, int unit, bool pointsUp, PackedColor outer,
                    PackedColor inner)
{
    constexpr size_t TypicalFrameShots = 256;
    batch.renderer = renderer;
    batch.unit = unit >= 1 ? unit : 1;
    batch.pointsUp = pointsUp;
    batch.outer = outer;
    batch.inner = inner;
    batch.bodies.clear();
    batch.cores.clear();
    if (batch.bodies.capacity() < TypicalFrameShots) {
        batch.bodies.reserve(TypicalFrameShots);
        batch.cores.reserve(TypicalFrameShots);
    }
}

void BatchShot(ShotBatch& batch, float x, float y)
{
    const float u = float(batch.unit);
    const float snappedX = SnapToUnit(x, batch.unit);
    const float snappedY = SnapToUnit(y, batch.unit);
    // With unit 1, a shot at (10, 20) pointing up has a body from y 15 to 21 and a core from 16 to
    // 20; pointing down, 19 to 25 and 20 to 24.
    const float top = batch.pointsUp ? snappedY - 5.0f * u : snappedY - u;
    const SDL_FRect body{snappedX - u, top, 3.0f * u, 6.0f * u};
    const SDL_FRect core{snappedX, top + u, u, 4.0f * u};
    for (const SDL_FRect& earlier : batch.cores) {
        // Only earlier cores matter, since bodies keep their order among themselves. The flush
        // empties the list being walked, so the loop must stop at once.
        if (Near(body, earlier, u)) {
            FlushShots(batch);
            break;
        }
    }
    batch.bodies.push_back(body);
    batch.cores.push_back(core);
}

void FlushShots(ShotBatch& batch)
{
    // Bodies go first, or they would cover their own cores.
    Send(batch.renderer, batch.bodies, batch.outer);
    Send(batch.renderer, batch.cores, batch.inner);
}
