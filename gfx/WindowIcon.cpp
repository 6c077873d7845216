/*
 * Cuts the player sprite out of the shared atlas texture and gives it to SDL as the window icon.
 * The pixels are read back through the renderer by making the atlas the render target for a single
 * read, so the earlier target has to be put back before anything else is drawn. The sprite is then
 * brought to one pixel format, enlarged without smoothing and passed to the window.
 */
#include "gfx/WindowIcon.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <string>

#include "gfx/SpriteAtlas.h"

SDL_Surface* CreateAtlasIconSurface(SDL_Renderer* renderer)
{
    if (!SpriteAtlas.texture) {
        SDL_SetError("no sprite atlas");
        return nullptr;
    }
    const SDL_FRect& cell = SpriteAtlas.rects[SpritePlayer];
    // Rounded because a plain cast cuts towards zero: a width stored as 15.9999 would lose a pixel
    // column.
    const SDL_Rect source{int(std::round(cell.x)), int(std::round(cell.y)), int(std::round(cell.w)),
                          int(std::round(cell.h))};
    if (source.w < 1 || source.h < 1) {
        SDL_SetError("empty player cell");
        return nullptr;
    }

    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    // SDL accepts a texture here only if it was created with target access.
    if (!SDL_SetRenderTarget(renderer, SpriteAtlas.texture)) {
        return nullptr;
    }
    SDL_Surface* sprite = SDL_RenderReadPixels(renderer, &source);
    // Copied now, since restoring the target is another SDL call that may replace the error text.
    const std::string readError = sprite ? std::string() : std::string(SDL_GetError());
    // Left as the target, the atlas would swallow every later frame.
    if (!SDL_SetRenderTarget(renderer, previousTarget)) {
        SDL_DestroySurface(sprite);
        return nullptr;
    }
    if (!sprite) {
        // Passed through "%s" so that a percent sign in the message is not taken as a format.
        SDL_SetError("%s", readError.c_str());
        return nullptr;
    }

    // In the icon's own format the enlarging below is a plain same-format stretch.
    if (sprite->format != SDL_PIXELFORMAT_RGBA8888) {
        SDL_Surface* converted = SDL_ConvertSurface(sprite, SDL_PIXELFORMAT_RGBA8888);
        SDL_DestroySurface(sprite);
        if (!converted) {
            return nullptr;
        }
        sprite = converted;
    }

    SDL_Surface* icon = SDL_CreateSurface(WindowIconSize, WindowIconSize, SDL_PIXELFORMAT_RGBA8888);
    if (!icon) {
        SDL_DestroySurface(sprite);
        return nullptr;
    }
    SDL_FillSurfaceRect(icon, nullptr, SDL_MapSurfaceRGBA(icon, 0, 0, 0, 0));
    // The sprite's pixels are opaque or clear, so a plain copy gives what blending onto the clear
    // icon would.
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, WindowIconSize, WindowIconSize};
    const bool blitted = SDL_BlitSurfaceScaled(sprite, nullptr, icon, &whole, SDL_SCALEMODE_NEAREST);
    SDL_DestroySurface(sprite);
    if (!blitted) {
        SDL_DestroySurface(icon);
        return nullptr;
    }
    return icon;
}

bool SetWindowIconFromAtlas(SDL_Window* window, SDL_Renderer* renderer)
{
    SDL_Surface* icon = CreateAtlasIconSurface(renderer);
    if (!icon) {
        return false;
    }
    const bool set = SDL_SetWindowIcon(window, icon);
    SDL_DestroySurface(icon);
    return set;
}
