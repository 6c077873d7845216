#pragma once
#include "gfx/PackedColor.h"
#include "gfx/SpriteId.h"

struct SDL_Renderer;

// The sprite's atlas cell stretched to w x h around (cx, cy), size and centre snapped to the
// pixel unit; nothing without an atlas or for an id that is not a sprite.
void DrawSprite(SDL_Renderer* renderer, SpriteId id, float cx, float cy, float w, float h);

// As DrawSprite, tinted (255, 60, 60) at the colour's alpha; the modulation of the texture drawn
// from is reset after.
void DrawSpriteFlash(SDL_Renderer* renderer, SpriteId id, float cx, float cy, float w, float h, PackedColor color);
