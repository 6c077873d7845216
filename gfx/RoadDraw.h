#pragma once
#include <cstdint>

#include "game/Road.h"
#include "gfx/SpriteId.h"

struct SDL_Renderer;
struct Game;

constexpr float GroundTileScale = 2.0f;
constexpr float BridgeRailScale = 1.4f;

// Covers {x, y, w, h} with copies of the sprite enlarged by the scale, the tile grid shifted by
// (ox, oy), under a clip rectangle; the clip state is left as it was. Nothing without an atlas.
void DrawTiled(SDL_Renderer* renderer, SpriteId sprite, float x, float y, float w, float h, float ox, float oy,
               float scale);

// The theme's ground left and right of the road between the band's top and bottom, moving down
// with the road; water also drifts sideways in the flow direction (+1 or -1) with a wobble.
void DrawGround(SDL_Renderer* renderer, const Game& game, RoadTheme theme, float top, float bottom,
                int32_t flowDirection, float scale);

// The road surface for the band; on water the bridge deck with its two rails and scrolling posts.
void DrawRoad(SDL_Renderer* renderer, const Game& game, RoadTheme theme, float top, float bottom, float scale,
              float railScale);

// The roadside bushes of earth and grass stages whose centres lie in the band, drawn whole.
void DrawRoadsideBushes(SDL_Renderer* renderer, RoadTheme theme, float scroll, float top, float bottom);

// floor(value) modulo the period, in 0..period-1; 0 for a value that is not finite.
int32_t WrapPhase(float value, int32_t period);
