/*
 * Paints each sprite once into a single texture that later drawing can copy from.
 * BuildTextureAtlas makes the texture the render target, clears it, has PaintAtlasCell paint each
 * cell with its gutter, then hands the target back. The shared SpriteAtlas gets its texture handle
 * only after all of that succeeded, so a non-null handle means a finished atlas.
 */
#include "gfx/SpriteAtlas.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <string>

#include "gfx/PackedColor.h"
#include "gfx/Primitives.h"
#include "gfx/SpritePainter.h"

SpriteAtlasRecord SpriteAtlas;

SDL_FRect AtlasCellRect(SpriteId id)
{
    // Ids fill the cells row by row, and the + 1 steps over the cell's own gutter: id 7 is column
    // 2, row 1, so its corner is (37, 19).
    const int column = int(id % AtlasColumns);
    const int row = int(id / AtlasColumns);
    return SDL_FRect{float(column * AtlasCellPitch + 1), float(row * AtlasCellPitch + 1), 16.0f, 16.0f};
}

void ExtrudeCellEdge(SDL_Renderer* renderer, SpriteId id, float cellX, float cellY, const SDL_Rect& clip, int dx,
                     int dy)
{
    SDL_SetRenderClipRect(renderer, &clip);
    const SDL_FRect strip{float(clip.x), float(clip.y), float(clip.w), float(clip.h)};
    PaintSpriteWithin(renderer, id, cellX + float(dx), cellY + float(dy), &strip);
}

void PaintAtlasCell(SDL_Renderer* renderer, SpriteId id, float cellX, float cellY)
{
    PaintSprite(renderer, id, cellX, cellY);

    const bool clipWasOn = SDL_RenderClipEnabled(renderer);
    SDL_Rect savedClip{0, 0, 0, 0};
    if (clipWasOn) {
        SDL_GetRenderClipRect(renderer, &savedClip);
    }

    const int x = int(std::round(cellX));
    const int y = int(std::round(cellY));
    struct Strip {
        SDL_Rect clip;
        int dx;
        int dy;
    };
    // The shift puts the sprite's edge on the strip: with dx = -1 column 0 lands at x - 1, with dx
    // = +1 column 15 lands at x + 16. The clip keeps the rest of the shifted copy off the finished
    // cell.
    const Strip strips[] = {
        {{x, y - 1, 16, 1}, 0, -1},     // above
        {{x, y + 16, 16, 1}, 0, +1},    // below
        {{x - 1, y, 1, 16}, -1, 0},     // left
        {{x + 16, y, 1, 16}, +1, 0},    // right
        {{x - 1, y - 1, 1, 1}, -1, -1}, // corners
        {{x + 16, y - 1, 1, 1}, +1, -1},
        {{x - 1, y + 16, 1, 1}, -1, +1},
        {{x + 16, y + 16, 1, 1}, +1, +1},
    };
    for (const Strip& strip : strips) {
        ExtrudeCellEdge(renderer, id, cellX, cellY, strip.clip, strip.dx, strip.dy);
    }

    SDL_SetRenderClipRect(renderer, clipWasOn ? &savedClip : nullptr);
}

bool BuildTextureAtlas(SDL_Renderer* renderer)
{
    if (SpriteAtlas.texture) {
        return true;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, AtlasSize, AtlasSize);
    if (!texture) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);

    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    if (!SDL_SetRenderTarget(renderer, texture)) {
        SDL_DestroyTexture(texture);
        return false;
    }
    // Sprites fill only their opaque runs, so whatever they leave out keeps this zero alpha and
    // shows the background when blended.
    SetDrawColor(renderer, MakePackedColor(0, 0, 0, 0));
    SDL_RenderClear(renderer);

    for (uint32_t i = 0; i < SpriteCount; ++i) {
        const SpriteId id = SpriteId(i);
        SpriteAtlas.rects[i] = AtlasCellRect(id);
        PaintAtlasCell(renderer, id, SpriteAtlas.rects[i].x, SpriteAtlas.rects[i].y);
    }

    // Left as the target, the atlas would swallow every later frame.
    if (!SDL_SetRenderTarget(renderer, previousTarget)) {
        // Destroying the texture may replace SDL's error text, so the message is copied first and
        // put back for the caller.
        const std::string error = SDL_GetError();
        SDL_DestroyTexture(texture);
        SDL_SetError("%s", error.c_str());
        return false;
    }
    SpriteAtlas.texture = texture;
    return true;
}

void DestroyTextureAtlas()
{
    for (PreparedTileRow& row : SpriteAtlas.tileRows) {
        if (row.texture) {
            SDL_DestroyTexture(row.texture);
        }
        row = PreparedTileRow{};
    }
    for (uint32_t i = 0; i < SpriteCount; ++i) {
        for (PreparedSprite& prepared : SpriteAtlas.sprites[i]) {
            if (prepared.texture) {
                SDL_DestroyTexture(prepared.texture);
            }
            prepared = PreparedSprite{};
        }
        // With the flag cleared, preparing is tried again for the next atlas.
        SpriteAtlas.spriteFailed[i] = false;
    }
    if (SpriteAtlas.texture) {
        SDL_DestroyTexture(SpriteAtlas.texture);
        SpriteAtlas.texture = nullptr;
    }
}
