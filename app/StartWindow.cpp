/*
 * Picks a window size that suits the desktop when the configured one cannot be used. The usable
 * area from UsableDesktopSize is what FitsDesktop compares sizes with, and SelectFallbackWindow
 * writes its choice into the game's aspect mode and resolution index.
 */
#include "app/StartWindow.h"

#include <SDL3/SDL.h>

#include <span>

#include "app/DisplaySettings.h"
#include "app/LogicalCanvas.h"

Resolution UsableDesktopSize()
{
    const SDL_DisplayID display = DesktopDisplay();
    SDL_Rect area{};
    // The usable bounds leave out space the system reserves, such as a taskbar. A missing display,
    // a failed query or an empty area all give {0, 0}, which FitsDesktop takes as unknown.
    if (display == 0 || !SDL_GetDisplayUsableBounds(display, &area) || area.w <= 0 || area.h <= 0) {
        return {};
    }
    return {area.w, area.h};
}

bool FitsDesktop(const Resolution& size, const Resolution& usable)
{
    if (usable.width <= 0 || usable.height <= 0) {
        return true;
    }
    // Both sides must fit: 1920x1080 does not fit a usable 1920x1040.
    return size.width <= usable.width && size.height <= usable.height;
}

bool SelectFallbackWindow(Game& game, const Resolution& usable)
{
    const std::span<const Resolution> sizes = BuiltInResolutions(Widescreen);
    int32_t chosen = 0; // the smallest, when nothing fits
    if (FitsDesktop(DefaultWindowSize, usable)) {
        chosen = WidescreenFallbackIndex;
    } else {
        // The table is sorted by width, then height: the last size that fits is the largest.
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (FitsDesktop(sizes[i], usable)) {
                chosen = int32_t(i);
            }
        }
    }
    const Resolution& previous = SelectedResolution(game);
    // Compared before the list is cleared below, while the earlier selection still stands. In 4:3
    // mode equal dimensions still count as a change, because the mode itself switches.
    if (game.AspectMode != Classic4x3 && previous.width == sizes[size_t(chosen)].width
        && previous.height == sizes[size_t(chosen)].height) {
        return false;
    }
    game.AspectMode = Widescreen;
    game.resolutions.clear();
    game.resolutionIndex = chosen;
    return true;
}
