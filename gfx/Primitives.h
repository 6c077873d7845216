#pragma once
#include "gfx/PackedColor.h"

struct SDL_Renderer;
struct SDL_FRect;

// Sets the renderer's draw colour to the four bytes of the colour.
void SetDrawColor(SDL_Renderer* renderer, PackedColor color);

// SDL_RenderFillRects of the rectangles in the colour. An opaque colour under alpha blending is
// filled with blending off: the pixels are the same and the renderer's plain fill is far cheaper.
void FillRects(SDL_Renderer* renderer, const SDL_FRect* rects, int count, PackedColor color);

// Fills {x, y, w, h} exactly as given, in the colour.
void FillRect(SDL_Renderer* renderer, float x, float y, float w, float h, PackedColor color);

// The value rounded to a multiple of the unit (a unit below 1 counts as 1).
float SnapToUnit(float value, int unit);

// Logical pixels covered by one output pixel when the canvas is shown below 1:1; 1 otherwise
// and for a null renderer or an empty presentation.
int PixelUnit(SDL_Renderer* renderer);

// A filled disc of one-pixel-high spans; a negative radius draws nothing.
void FillCircle(SDL_Renderer* renderer, float cx, float cy, float radius, PackedColor color);

// A 3 x 6-unit shot with a 1 x 4-unit core, reaching 5 units ahead of (x, y) in its direction.
void DrawBullet(SDL_Renderer* renderer, float x, float y, int unit, bool pointsUp, PackedColor outer,
                PackedColor inner);
