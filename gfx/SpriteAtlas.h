#pragma once
#include <SDL3/SDL_rect.h>

#include "gfx/SpriteId.h"

struct SDL_Renderer;
struct SDL_Texture;

constexpr int AtlasSize = 90;       // the atlas texture is 90 x 90
constexpr int AtlasCellPitch = 18;  // a 16-pixel cell and its one-pixel gutter on each side
constexpr int AtlasColumns = 5;

// The painted sprites: one render-target texture and each sprite's source rectangle in it.
struct SpriteAtlasRecord {
    SDL_Texture* texture = nullptr;
    SDL_FRect rects[SpriteCount] = {};
};

// The one atlas of the program; empty until BuildTextureAtlas succeeds.
extern SpriteAtlasRecord SpriteAtlas;

// The SpriteSize x SpriteSize cell of a sprite in the atlas.
SDL_FRect AtlasCellRect(SpriteId id);

// Clips to the gutter strip and repaints the sprite shifted by (dx, dy) into it.
void ExtrudeCellEdge(SDL_Renderer* renderer, SpriteId id, float cellX, float cellY, const SDL_Rect& clip, int dx,
                     int dy);

// Paints the sprite into its cell and repeats its edge pixels into the surrounding gutter;
// the clip state is restored afterwards.
void PaintAtlasCell(SDL_Renderer* renderer, SpriteId id, float cellX, float cellY);

// Creates and paints the atlas; nothing when it exists. False (SDL error set) when the texture
// cannot be created, made the target, or the previous target cannot be restored.
bool BuildTextureAtlas(SDL_Renderer* renderer);

// Destroys the atlas texture, if any, and clears the handle.
void DestroyTextureAtlas();
