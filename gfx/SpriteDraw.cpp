/*
 * Draws sprites centred on a point by copying from a texture. Both draw functions first get a
 * snapped rectangle from SpriteDestination, then let SourceFor choose between a copy prepared at
 * that size and the atlas cell. The order matters: SourceFor indexes the atlas by id without a
 * check of its own and relies on SpriteDestination having refused bad ids and a missing atlas.
 */
#include "gfx/SpriteDraw.h"

#include <SDL3/SDL.h>

#include "gfx/PreparedArt.h"
#include "gfx/Primitives.h"
#include "gfx/SpriteAtlas.h"

namespace {

float SnappedExtent(float extent, int unit)
{
    // A size that is not a number counts as 1 as well.
    const float atLeastOne = extent > 1.0f ? extent : 1.0f;
    const float snapped = SnapToUnit(atLeastOne, unit);
    // The result is at least one whole unit, so a tiny sprite stays visible: with unit 3, an
    // extent of 0.4 counts as 1 and gives no less than 3.
    return snapped > float(unit) ? snapped : float(unit);
}

bool SpriteDestination(SDL_Renderer* renderer, SpriteId id, float cx, float cy, float w, float h, SDL_FRect& out)
{
    if (!SpriteAtlas.texture || !IsSpriteId(id)) {
        return false;
    }
    const int unit = PixelUnit(renderer);
    const float width = SnappedExtent(w, unit);
    const float height = SnappedExtent(h, unit);
    const float x = SnapToUnit(cx, unit);
    const float y = SnapToUnit(cy, unit);
    out = SDL_FRect{x - width / 2.0f, y - height / 2.0f, width, height};
    return true;
}

// The prepared copy of the sprite at the destination's size when drawing at 1:1, else the atlas.
struct SpriteSource {
    SDL_Texture* texture;
    const SDL_FRect* rect;
};

SpriteSource SourceFor(SDL_Renderer* renderer, SpriteId id, const SDL_FRect& destination)
{
    const PreparedSprite* prepared =
        DrawsOneToOne(renderer) ? PreparedSpriteFor(renderer, id, destination.w, destination.h) : nullptr;
    // A null rectangle copies the whole texture, which holds just this sprite; the atlas needs the
    // sprite's cell.
    return prepared ? SpriteSource{prepared->texture, nullptr} : SpriteSource{SpriteAtlas.texture, &SpriteAtlas.rects[id]};
}

} // namespace

void DrawSprite(SDL_Renderer* renderer, SpriteId id, float cx, float cy, float w, float h)
{
    SDL_FRect destination;
    if (!SpriteDestination(renderer, id, cx, cy, w, h, destination)) {
        return;
    }
    const SpriteSource source = SourceFor(renderer, id, destination);
    SDL_RenderTexture(renderer, source.texture, source.rect, &destination);
}

void DrawSpriteFlash(SDL_Renderer* renderer, SpriteId id, float cx, float cy, float w, float h, PackedColor color)
{
    SDL_FRect destination;
    if (!SpriteDestination(renderer, id, cx, cy, w, h, destination)) {
        return;
    }
    const SpriteSource source = SourceFor(renderer, id, destination);
    // Modulation multiplies each channel, so a green of 255 becomes 60 while red is kept. Only the
    // alpha of color is used.
    SDL_SetTextureColorMod(source.texture, 255, 60, 60);
    SDL_SetTextureAlphaMod(source.texture, PackedAlpha(color));
    SDL_RenderTexture(renderer, source.texture, source.rect, &destination);
    // The texture is shared with later draws, which would otherwise come out tinted too.
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
}
