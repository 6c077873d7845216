#pragma once
#include "gfx/PackedColor.h"
#include "gfx/SpriteId.h"

struct SDL_Renderer;
struct SDL_FRect;

// Where a sprite is painted: the renderer and the sprite's top-left corner.
struct PaintOrigin {
    SDL_Renderer* renderer = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

// Fills the one-pixel-high strip {origin + (x, y), w x 1} in the colour.
void PaintRun(const PaintOrigin& origin, int x, int y, int w, PackedColor color);

// Paints every run of the sprite with its top-left corner at (x, y) into the current target;
// an id that is not a sprite paints nothing.
void PaintSprite(SDL_Renderer* renderer, SpriteId id, float x, float y);

// As PaintSprite, leaving out the runs that do not reach into `within` (null: none left out); with
// the clip set to that rectangle the pixels are the same, for less work.
void PaintSpriteWithin(SDL_Renderer* renderer, SpriteId id, float x, float y, const SDL_FRect* within);
