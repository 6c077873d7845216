#include "app/Panel.h"

#include <algorithm>

#include "app/LogicalCanvas.h"
#include "gfx/Primitives.h"

namespace {
constexpr PackedColor PanelFrameColor = MakePackedColor(78, 78, 78, 180);
constexpr float PanelFrameWidth = 2.0f;
constexpr float CanvasMargin = 80.0f;
} // namespace

float FittedPanelWidth(float contentWidth, float minWidth, float paddingX)
{
    // A translation too wide for the canvas makes the panel as wide as allowed; its text may
    // then run past the edges.
    return std::min(float(LogicalWidth) - CanvasMargin, std::max(minWidth, contentWidth + paddingX));
}

PanelRect CenteredPanel(float width, float height)
{
    return PanelRect{(float(LogicalWidth) - width) / 2.0f, (float(LogicalHeight) - height) / 2.0f, width, height};
}

void DrawFramedPanel(SDL_Renderer* renderer, const PanelRect& panel, PackedColor fill)
{
    // The fill goes over the frame's middle, so the run shows through both layers there.
    FillRect(renderer, panel.x - PanelFrameWidth, panel.y - PanelFrameWidth, panel.w + 2.0f * PanelFrameWidth,
             panel.h + 2.0f * PanelFrameWidth, PanelFrameColor);
    FillRect(renderer, panel.x, panel.y, panel.w, panel.h, fill);
}
