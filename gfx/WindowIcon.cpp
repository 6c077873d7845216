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
    const SDL_Rect source{int(std::round(cell.x)), int(std::round(cell.y)), int(std::round(cell.w)),
                          int(std::round(cell.h))};
    if (source.w < 1 || source.h < 1) {
        SDL_SetError("empty player cell");
        return nullptr;
    }

    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    if (!SDL_SetRenderTarget(renderer, SpriteAtlas.texture)) {
        return nullptr;
    }
    SDL_Surface* sprite = SDL_RenderReadPixels(renderer, &source);
    const std::string readError = sprite ? std::string() : std::string(SDL_GetError());
    // Left as the target, the atlas would swallow every later frame.
    if (!SDL_SetRenderTarget(renderer, previousTarget)) {
        SDL_DestroySurface(sprite);
        return nullptr;
    }
    if (!sprite) {
        SDL_SetError("%s", readError.c_str());
        return nullptr;
    }

    SDL_Surface* icon = SDL_CreateSurface(WindowIconSize, WindowIconSize, SDL_PIXELFORMAT_RGBA8888);
    if (!icon) {
        SDL_DestroySurface(sprite);
        return nullptr;
    }
    SDL_FillSurfaceRect(icon, nullptr, SDL_MapSurfaceRGBA(icon, 0, 0, 0, 0));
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
