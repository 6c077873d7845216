/*
 * Picks the width of a 720-high canvas from the window's shape and serves the list of resolutions
 * on offer. Aspect tests are tolerant integer comparisons, on which both the allowed-size check
 * and the width choice are built. LogicalWidth is shared state: UpdateLogicalWidth has to run
 * before ApplyLogicalPresentation, which hands the current value to SDL. Index lookups go through
 * one choice list, so an index means the same entry in each of them.
 */
#include "app/LogicalCanvas.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <span>

// The default window is 16:9 at the canvas height, so its canvas is exactly as wide as the window.
static_assert(DefaultWindowSize.height == LogicalHeight && DefaultWindowSize.width * 9 == DefaultWindowSize.height * 16);
int32_t LogicalWidth = DefaultWindowSize.width;

std::span<const Resolution> BuiltInResolutions(uint32_t aspectMode)
{
    if (aspectMode == Classic4x3) {
        return ClassicResolutions;
    }
    return WidescreenResolutions;
}

std::span<const Resolution> ResolutionChoices(const Game& game)
{
    if (!game.resolutions.empty()) {
        return game.resolutions;
    }
    return BuiltInResolutions(game.AspectMode);
}

bool AspectMatches(int32_t w, int32_t h, int32_t a, int32_t b)
{
    if (w < 1 || h < 1) {
        return false;
    }
    // 64-bit products: sizes read from a file may be large enough to overflow 32 bits.
    const int64_t p = int64_t(w) * b;
    const int64_t q = int64_t(a) * h;
    const int64_t m = std::max(p, q);
    // Half a percent of the larger product, but at least 1 so that tiny sizes still get some
    // slack. 1366x768 against 16:9 gives 12294 and 12288: the difference of 6 is within 61.
    const int64_t tolerance = m > 399 ? m / 200 : 1;
    const int64_t difference = p > q ? p - q : q - p;
    return difference <= tolerance;
}

bool IsUltraWide(int32_t w, int32_t h)
{
    return AspectMatches(w, h, 64, 27) || AspectMatches(w, h, 43, 18) || AspectMatches(w, h, 21, 9) ||
           AspectMatches(w, h, 12, 5);
}

bool IsResolutionAllowed(uint32_t aspectMode, int32_t w, int32_t h)
{
    if (aspectMode == Classic4x3) {
        return AspectMatches(w, h, 4, 3);
    }
    return AspectMatches(w, h, 16, 9) || AspectMatches(w, h, 16, 10) || AspectMatches(w, h, 3, 2) ||
           IsUltraWide(w, h) || AspectMatches(w, h, 32, 9);
}

// Each width is 720 times the aspect ratio, such as 720 * 16 / 10 = 1152; the ultra-wide ratios
// share 1728, which is exactly 12:5. Classic ignores the window size, and an unmatched size gets
// the 16:9 width.
void UpdateLogicalWidth(uint32_t aspectMode, int32_t w, int32_t h)
{
    if (aspectMode == Classic4x3) {
        LogicalWidth = 960;
    } else if (AspectMatches(w, h, 32, 9)) {
        LogicalWidth = 2560;
    } else if (IsUltraWide(w, h)) {
        LogicalWidth = 1728;
    } else if (AspectMatches(w, h, 3, 2)) {
        LogicalWidth = 1080;
    } else if (AspectMatches(w, h, 16, 10)) {
        LogicalWidth = 1152;
    } else {
        LogicalWidth = 1280;
    }
}

const Resolution& SelectedResolution(const Game& game)
{
    const std::span<const Resolution> choices = ResolutionChoices(game);
    // The built-in tables stand in for an empty list, so last is at least 0 and the clamp has a
    // valid range.
    const int32_t last = int32_t(choices.size()) - 1;
    return choices[size_t(std::clamp(game.resolutionIndex, 0, last))];
}

int32_t FindResolutionIndex(const Game& game, int32_t w, int32_t h, int32_t fallbackIndex)
{
    const std::span<const Resolution> choices = ResolutionChoices(game);
    if (w >= 1 && h >= 1) {
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i].width == w && choices[i].height == h) {
                return int32_t(i);
            }
        }
    }
    return std::clamp(fallbackIndex, 0, int32_t(choices.size()) - 1);
}

void ApplyLogicalPresentation(SDL_Window* window, SDL_Renderer* renderer)
{
    if (!window) {
        return;
    }
    if (!SDL_SetRenderLogicalPresentation(renderer, LogicalWidth, LogicalHeight, SDL_LOGICAL_PRESENTATION_LETTERBOX)) {
        SDL_Log("SDL_SetRenderLogicalPresentation failed: %s", SDL_GetError());
    }
}
