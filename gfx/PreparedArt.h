#pragma once
// Art prepared from the atlas at its drawn size, for drawing at 1:1 with unscaled copies: tile rows
// for the tiled bands and single sprites. Each is painted with the very scaled copy it stands for,
// so copying it gives the same pixels.
#include "gfx/SpriteAtlas.h"

struct SDL_Renderer;

// True when a logical pixel is exactly one output pixel at a whole-pixel offset, so that an
// unscaled copy lands where the scaled copies it replaces would.
bool DrawsOneToOne(SDL_Renderer* renderer);

// The sprite's row of at least `tiles` tiles of tileWidth x (tileHeight + 1) pixels, painted with
// the same scaled copies that tiling makes; painted on first use and again only when a wider row or
// another tile size is asked for. Null when it cannot be made; the current target is kept.
const PreparedTileRow* PreparedTileRowFor(SDL_Renderer* renderer, SpriteId sprite, int tileWidth, int tileHeight,
                                          int tiles);

// The sprite scaled to w x h (whole pixels) on a transparent texture, painted on first use at each
// of the first PreparedSizesPerSprite sizes asked for; null for other sizes, without an atlas or
// when it cannot be made.
const PreparedSprite* PreparedSpriteFor(SDL_Renderer* renderer, SpriteId sprite, float w, float h);
