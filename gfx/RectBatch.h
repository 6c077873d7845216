#pragma once
#include <SDL3/SDL_rect.h>

#include <vector>

#include "gfx/PackedColor.h"

struct SDL_Renderer;

// Filled rectangles of one colour gathered for a single SDL_RenderFillRects call. The renderer
// fills them one after another in queue order, so the pixels are those of filling each rectangle
// by itself; anything else drawn in between must be preceded by FlushRects.
struct RectBatch {
    SDL_Renderer* renderer = nullptr;
    PackedColor color = 0;
    std::vector<SDL_FRect> rects;
};

// A batch for the renderer with room reserved for a typical frame.
RectBatch MakeRectBatch(SDL_Renderer* renderer);

// Makes the batch an empty one for the renderer, keeping its room (reserving a typical frame's
// once), so that a batch kept from frame to frame allocates nothing.
void BeginRectBatch(RectBatch& batch, SDL_Renderer* renderer);

// Queues {x, y, w, h} exactly as given; a different colour first sends what is queued.
void BatchRect(RectBatch& batch, float x, float y, float w, float h, PackedColor color);

// Sends what is queued, setting the draw colour once; an empty batch makes no call.
void FlushRects(RectBatch& batch);

// Queues the spans of FillCircle's disc; spans on rows the output cannot show are left out.
void BatchDisc(RectBatch& batch, float cx, float cy, float radius, PackedColor color);
