#pragma once
#include <SDL3/SDL_rect.h>

#include <vector>

#include "gfx/PackedColor.h"

struct SDL_Renderer;

// Shots of one kind (DrawBullet's picture) sent as two SDL_RenderFillRects calls, all bodies then
// all cores. The colours must be opaque. A body that would cover the core of an earlier shot in
// the batch first sends the batch, so the pixels stay those of drawing shot after shot.
struct ShotBatch {
    SDL_Renderer* renderer = nullptr;
    int unit = 1;
    bool pointsUp = true;
    PackedColor outer = 0;
    PackedColor inner = 0;
    std::vector<SDL_FRect> bodies;
    std::vector<SDL_FRect> cores;
};

// An empty batch for shots of these colours and direction at the pixel unit.
ShotBatch MakeShotBatch(SDL_Renderer* renderer, int unit, bool pointsUp, PackedColor outer, PackedColor inner);

// Makes the batch an empty one for these shots, keeping its room (reserving a typical frame's
// once), so that a batch kept from frame to frame allocates nothing.
void BeginShotBatch(ShotBatch& batch, SDL_Renderer* renderer, int unit, bool pointsUp, PackedColor outer,
                    PackedColor inner);

// Queues the shot at (x, y), snapped to the unit as DrawBullet does.
void BatchShot(ShotBatch& batch, float x, float y);

// Sends the queued bodies and cores; an empty batch makes no call.
void FlushShots(ShotBatch& batch);
