#pragma once
#include <SDL3/SDL_rect.h>

#include "gfx/SpriteId.h"

struct SDL_Renderer;
struct SDL_Texture;

constexpr int AtlasSize = 90;       // the atlas texture is 90 x 90
constexpr int AtlasCellPitch = 18;  // a 16-pixel cell and its one-pixel gutter on each side
constexpr int AtlasColumns = 5;

// One row of an opaque tile sprite at its drawn size, painted once so that the whole tiles of a
// tiled band are copied without scaling, a row at a time.
struct PreparedTileRow {
    SDL_Texture* texture = nullptr;
    int tileWidth = 0;
    int tileHeight = 0; // the pitch of the rows; each tile, and so the texture, is one pixel taller
    int tiles = 0;      // side by side, from x = 0
};

// Sizes a sprite is prepared at: the playing screen's, and one more for the help screen.
constexpr int PreparedSizesPerSprite = 2;

// One sprite at the size it is drawn at, for an unscaled blended copy.
struct PreparedSprite {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// The painted sprites: one render-target texture and each sprite's source rectangle in it, and the
// tile rows prepared from it, which go with it.
struct SpriteAtlasRecord {
    SDL_Texture* texture = nullptr;
    SDL_FRect rects[SpriteCount] = {};
    PreparedTileRow tileRows[SpriteCount] = {};
    PreparedSprite sprites[SpriteCount][PreparedSizesPerSprite] = {};
    bool spriteFailed[SpriteCount] = {}; // preparing was tried and failed: not tried again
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

// Destroys the atlas texture and its prepared tile rows and sprites, if any, and clears the handles.
void DestroyTextureAtlas();
