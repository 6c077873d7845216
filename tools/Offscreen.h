#pragma once
// Drawing without a screen, for the picture tools and the render benchmarks: SDL's offscreen
// video with the software renderer, the window framebuffer kept in memory.
#include <SDL3/SDL.h>

#include "app/LogicalCanvas.h"
#include "gfx/SpriteAtlas.h"

// SDL started with the offscreen video and software renderer hints; SDL_Quit when it goes.
struct OffscreenSdl {
    explicit OffscreenSdl(SDL_InitFlags flags)
    {
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_Init(flags);
    }
    ~OffscreenSdl()
    {
        if (ok) {
            SDL_Quit();
        }
    }
    OffscreenSdl(const OffscreenSdl&) = delete;
    OffscreenSdl& operator=(const OffscreenSdl&) = delete;

    bool ok = false;
};

// A hidden window of the output size with a blending software renderer that shows the
// logicalW x 720 canvas letterboxed; renderer is null when either cannot be made. The atlas is
// destroyed with the renderer it was painted for.
struct OffscreenWindow {
    OffscreenWindow(const char* title, int outputW, int outputH, int logicalW)
    {
        window = SDL_CreateWindow(title, outputW, outputH, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, "software") : nullptr;
        if (renderer) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderLogicalPresentation(renderer, logicalW, LogicalHeight, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        }
    }
    ~OffscreenWindow()
    {
        DestroyTextureAtlas();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};
