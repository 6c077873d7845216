#pragma once
#include <cstdint>
#include <span>

#include "app/Game.h"

struct SDL_Window;
struct SDL_Renderer;

constexpr int32_t LogicalHeight = 720;

// Width W of the W x 720 logical canvas; set only by UpdateLogicalWidth.
extern int32_t LogicalWidth;

constexpr Resolution ClassicResolutions[] = {
    {640, 480}, {800, 600}, {960, 720}, {1024, 768}, {1280, 960}, {1600, 1200}, {1920, 1440},
};
constexpr Resolution WidescreenResolutions[] = {
    {640, 360},   {800, 450},   {960, 540},   {1280, 720},  {1280, 800},  {1366, 768},  {1440, 900},
    {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200}, {2160, 1440}, {2560, 1080}, {2560, 1440},
    {2560, 1600}, {2880, 1800}, {3000, 2000}, {3440, 1440}, {3840, 1600}, {3840, 2160}, {5120, 1440},
};
constexpr int32_t ClassicFallbackIndex = 2;
constexpr int32_t WidescreenFallbackIndex = 3;
static_assert(WidescreenResolutions[WidescreenFallbackIndex].width == DefaultWindowSize.width &&
                  WidescreenResolutions[WidescreenFallbackIndex].height == DefaultWindowSize.height,
              "the widescreen fallback is the default window");

// w:h equals a:b within 0.5 %.
bool AspectMatches(int32_t w, int32_t h, int32_t a, int32_t b);
// 64:27, 43:18, 21:9 or 12:5.
bool IsUltraWide(int32_t w, int32_t h);
// Classic4x3 allows 4:3 only; Widescreen 16:9, 16:10, 3:2, ultra-wide and 32:9.
bool IsResolutionAllowed(uint32_t aspectMode, int32_t w, int32_t h);
// Sets LogicalWidth for the aspect mode and the window size.
void UpdateLogicalWidth(uint32_t aspectMode, int32_t w, int32_t h);
// The built-in table of the aspect mode.
std::span<const Resolution> BuiltInResolutions(uint32_t aspectMode);
// The sizes offered: resolutions, or the built-in table while that is empty.
std::span<const Resolution> ResolutionChoices(const Game& game);
// The selected entry of resolutions, or of the built-in table while that is empty.
const Resolution& SelectedResolution(const Game& game);
// Index of (w, h) in the list SelectedResolution uses, else the clamped fallback.
int32_t FindResolutionIndex(const Game& game, int32_t w, int32_t h, int32_t fallbackIndex);
// Letterboxes the LogicalWidth x 720 canvas into the window.
void ApplyLogicalPresentation(SDL_Window* window, SDL_Renderer* renderer);
