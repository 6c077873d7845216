/*
 * Paints scaled atlas sprites into textures of their own and keeps them inside SpriteAtlas for
 * later unscaled copies. DrawsOneToOne tells whether such copies fit the current output.
 * PreparedTileRowFor holds one row per sprite and replaces it when it no longer fits, while
 * PreparedSpriteFor fills a fixed set of slots per sprite, one for each size. Painting borrows the
 * renderer's target and the atlas's blend mode and puts both back afterwards. The returned
 * pointers lead into SpriteAtlas, which keeps hold of the textures.
 */
#include "gfx/PreparedArt.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/LogicalCanvas.h"

bool DrawsOneToOne(SDL_Renderer* renderer)
{
    // The checks below describe the window's output, so drawing into a texture is answered with
    // false.
    if (!renderer || SDL_GetRenderTarget(renderer)) {
        return false;
    }
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    if (!SDL_GetRenderScale(renderer, &scaleX, &scaleY) || scaleX != 1.0f || scaleY != 1.0f) {
        return false;
    }
    int logicalW = 0;
    int logicalH = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetRenderLogicalPresentation(renderer, &logicalW, &logicalH, &mode)) {
        return false;
    }
    // Without a logical presentation, and with the scale found to be 1 above, coordinates are
    // output pixels already.
    if (mode == SDL_LOGICAL_PRESENTATION_DISABLED) {
        return true;
    }
    SDL_FRect shown{0.0f, 0.0f, 0.0f, 0.0f};
    // Equal sizes mean a scale of exactly 1, and the floor tests ask for a whole-pixel offset: a
    // canvas shown at x = 160 passes, one at 160.5 does not.
    return SDL_GetRenderLogicalPresentationRect(renderer, &shown) && shown.w == float(logicalW) &&
           shown.h == float(logicalH) && shown.x == std::floor(shown.x) && shown.y == std::floor(shown.y);
}

namespace {

// The renderer's preferred texture format (the software renderer lists its surface's format
// first), so that copying a row out needs no conversion.
SDL_PixelFormat OutputFormat(SDL_Renderer* renderer)
{
    const auto* formats = static_cast<const SDL_PixelFormat*>(SDL_GetPointerProperty(
        SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    return formats && formats[0] != SDL_PIXELFORMAT_UNKNOWN ? formats[0] : SDL_PIXELFORMAT_RGBA8888;
}

bool PaintTileRow(SDL_Renderer* renderer, SpriteId sprite, PreparedTileRow& row)
{
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (!SDL_SetRenderTarget(renderer, row.texture)) {
        return false;
    }
    SDL_BlendMode atlasBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(SpriteAtlas.texture, &atlasBlend);
    // A new texture's contents are undefined, so the tiles must replace them instead of blending
    // with them. No clear is needed, since the tiles cover the full width and all tileHeight + 1
    // rows.
    SDL_SetTextureBlendMode(SpriteAtlas.texture, SDL_BLENDMODE_NONE);
    for (int i = 0; i < row.tiles; ++i) {
        const SDL_FRect to{float(i * row.tileWidth), 0.0f, float(row.tileWidth), float(row.tileHeight + 1)};
        SDL_RenderTexture(renderer, SpriteAtlas.texture, &SpriteAtlas.rects[sprite], &to);
    }
    SDL_SetTextureBlendMode(SpriteAtlas.texture, atlasBlend);
    return SDL_SetRenderTarget(renderer, previous);
}

} // namespace

const PreparedTileRow* PreparedTileRowFor(SDL_Renderer* renderer, SpriteId sprite, int tileWidth, int tileHeight,
                                          int tiles)
{
    // The sprite must be checked before it indexes tileRows, and tileWidth must be positive before
    // the division below.
    if (!SpriteAtlas.texture || !IsSpriteId(sprite) || tileWidth <= 0 || tileHeight <= 0 || tiles <= 0) {
        return nullptr;
    }
    PreparedTileRow& row = SpriteAtlas.tileRows[sprite];
    // A row with more tiles than asked for still serves; the caller copies the part it needs.
    if (row.texture && row.tileWidth == tileWidth && row.tileHeight == tileHeight && row.tiles >= tiles) {
        return &row;
    }
    if (row.texture) {
        SDL_DestroyTexture(row.texture);
        // Emptying the record at once keeps a destroyed texture out of the atlas if one of the
        // returns below is taken. A row pointer handed out earlier no longer has its old texture
        // after this.
        row = PreparedTileRow{};
    }
    // Wide enough for any band of the canvas, so that a row is painted once per canvas width.
    const int wanted = std::max(tiles, LogicalWidth / tileWidth + 2);
    // The 64-bit product cannot overflow, and passing this test means the int products below fit
    // as well.
    if (int64_t(wanted) * tileWidth > 16384 || tileHeight >= 16384) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, OutputFormat(renderer), SDL_TEXTUREACCESS_TARGET,
                                             wanted * tileWidth, tileHeight + 1);
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    // The record is filled in before painting because PaintTileRow takes its target and tile sizes
    // from it.
    row = PreparedTileRow{texture, tileWidth, tileHeight, wanted};
    if (!PaintTileRow(renderer, sprite, row)) {
        SDL_DestroyTexture(texture);
        row = PreparedTileRow{};
        return nullptr;
    }
    return &row;
}

const PreparedSprite* PreparedSpriteFor(SDL_Renderer* renderer, SpriteId sprite, float w, float h)
{
    if (!SpriteAtlas.texture || !IsSpriteId(sprite)) {
        return nullptr;
    }
    PreparedSprite* free = nullptr;
    // The loop goes through the slots for an exact size match and remembers the first empty one,
    // so a size already prepared is found before a new slot is used.
    for (PreparedSprite& slot : SpriteAtlas.sprites[sprite]) {
        if (slot.texture && float(slot.width) == w && float(slot.height) == h) {
            return &slot;
        }
        if (!slot.texture && !free) {
            free = &slot;
        }
    }
    // A new size is refused when the slots are full, after an earlier failure for this sprite, or
    // when it is not whole pixels from 1 to 1024. The negated range test also turns away sizes
    // that are not numbers.
    if (!free || SpriteAtlas.spriteFailed[sprite] || !(w >= 1.0f && w <= 1024.0f && h >= 1.0f && h <= 1024.0f) ||
        w != std::floor(w) || h != std::floor(h)) {
        return nullptr;
    }
    // Transparent where the sprite is, holding the scaled copy's colours and alphas unblended.
    SpriteAtlas.spriteFailed[sprite] = true;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, int(w), int(h));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (!SDL_SetRenderTarget(renderer, texture)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    // Undefined new pixels are cleared to transparent, with the caller's draw colour saved and put
    // back around it.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_BlendMode atlasBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(SpriteAtlas.texture, &atlasBlend);
    // Blending here would weight colours by alpha now and again at drawing: white at alpha 128
    // would be stored at about half brightness and come out too dark.
    SDL_SetTextureBlendMode(SpriteAtlas.texture, SDL_BLENDMODE_NONE);
    const SDL_FRect to{0.0f, 0.0f, w, h};
    SDL_RenderTexture(renderer, SpriteAtlas.texture, &SpriteAtlas.rects[sprite], &to);
    SDL_SetTextureBlendMode(SpriteAtlas.texture, atlasBlend);
    if (!SDL_SetRenderTarget(renderer, previous)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SpriteAtlas.spriteFailed[sprite] = false;
    *free = PreparedSprite{texture, int(w), int(h)};
    return free;
}
