#pragma once
#include "gfx/PackedColor.h"

struct SDL_Renderer;

// A panel in logical pixels, centred on the canvas.
struct PanelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float centerX() const { return x + w / 2.0f; }
};

// The width of a panel around content of contentWidth: padded by paddingX, at least minWidth, at
// most the canvas less its margin.
float FittedPanelWidth(float contentWidth, float minWidth, float paddingX);

// The width x height panel centred on the LogicalWidth x 720 canvas.
PanelRect CenteredPanel(float width, float height);

// A two-pixel translucent frame around the panel, then the panel in its fill colour.
void DrawFramedPanel(SDL_Renderer* renderer, const PanelRect& panel, PackedColor fill);
