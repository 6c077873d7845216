#include "gfx/SpritePainter.h"

#include <SDL3/SDL.h>

#include <array>

#include "gfx/Primitives.h"
#include "gfx/SpriteArt.h"

namespace {
// No sprite has more runs of one colour than there are in a whole 16 x 16 picture.
constexpr size_t MaxRunsOfOneColour = size_t(SpriteSize) * size_t(SpriteSize) / 2;
} // namespace

void PaintRun(const PaintOrigin& origin, int x, int y, int w, PackedColor color)
{
    FillRect(origin.renderer, origin.x + float(x), origin.y + float(y), float(w), 1.0f, color);
}

void PaintSprite(SDL_Renderer* renderer, SpriteId id, float x, float y)
{
    PaintSpriteWithin(renderer, id, x, y, nullptr);
}

void PaintSpriteWithin(SDL_Renderer* renderer, SpriteId id, float x, float y, const SDL_FRect* within)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(id);
    // The runs that can show, in their order.
    std::array<SpriteRun, MaxRunsOfOneColour * 2> shown;
    size_t shownCount = 0;
    for (const SpriteRun& run : sprite.runs) {
        const float left = x + float(run.x);
        const float top = y + float(run.y);
        const bool reaches = !within || (left < within->x + within->w && within->x < left + float(run.w) &&
                                         top < within->y + within->h && within->y < top + 1.0f);
        if (reaches && shownCount < shown.size()) {
            shown[shownCount++] = run;
        }
    }
    // The runs never overlap and are opaque, so painting them a colour at a time, in one batch
    // each, gives the same pixels as painting them one by one.
    std::array<SDL_FRect, MaxRunsOfOneColour> batch;
    for (size_t colour = 0; colour < sprite.palette.size(); ++colour) {
        size_t count = 0;
        for (size_t i = 0; i < shownCount; ++i) {
            const SpriteRun& run = shown[i];
            if (run.colour == colour && count < batch.size()) {
                batch[count++] = SDL_FRect{x + float(run.x), y + float(run.y), float(run.w), 1.0f};
            }
        }
        if (count > 0) {
            FillRects(renderer, batch.data(), int(count), sprite.palette[colour]);
        }
    }
}
