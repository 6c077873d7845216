/*
 * Finds how much of a display a window may take and moves the game's selection to a size that fits
 * when the selected one does not. FitWindowToDisplay reads the area and passes it to
 * FitSelectedWindow, which turns to SelectFallbackWindow for a size that is too large. An
 * unreadable area travels the same path as {0, 0} and counts as unknown, not as too small. The
 * outcome is left in the Game record, whose aspect mode, resolution list and index change
 * together.
 */
#include "app/WindowFit.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/DisplaySettings.h"
#include "app/LogicalCanvas.h"

namespace {

// The last size of the sorted list that fits: the largest; none when nothing fits.
std::optional<Resolution> LargestThatFits(const std::vector<Resolution>& sizes, const Resolution& area)
{
    std::optional<Resolution> largest;
    for (const Resolution& size : sizes) {
        if (FitsArea(size, area)) {
            // A later fit replaces an earlier one, so the order of the list decides: of 1280x720
            // and 1920x1080, an area of 1920x1040 keeps the first.
            largest = size;
        }
    }
    return largest;
}

bool Holds(const std::vector<Resolution>& sizes, const Resolution& size)
{
    return std::any_of(sizes.begin(), sizes.end(), [&](const Resolution& held) { return SameSize(held, size); });
}

} // namespace

Resolution WindowArea(SDL_Window* window, bool fullscreen)
{
    SDL_DisplayID display = window ? SDL_GetDisplayForWindow(window) : 0;
    if (display == 0) {
        display = DesktopDisplay();
    }
    SDL_Rect area{};
    // The usable bounds leave out what the system reserves for a taskbar or dock; a fullscreen
    // picture covers that too.
    const bool read = display != 0
        && (fullscreen ? SDL_GetDisplayBounds(display, &area) : SDL_GetDisplayUsableBounds(display, &area));
    if (!read || area.w <= 0 || area.h <= 0) {
        return {};
    }
    return {area.w, area.h};
}

bool FitsArea(const Resolution& size, const Resolution& area)
{
    // Tested before the area, so that a 0 x 0 size is refused even when the area is unknown.
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    if (area.width <= 0 || area.height <= 0) {
        return true;
    }
    return size.width <= area.width && size.height <= area.height;
}

bool SelectFallbackWindow(Game& game, const Resolution& area)
{
    const uint32_t mode = game.AspectMode == Classic4x3 ? Classic4x3 : Widescreen;
    const uint32_t otherMode = mode == Classic4x3 ? Widescreen : Classic4x3;
    const std::vector<Resolution> ofMode = OfferedResolutions(mode, game.videoModes);
    const std::vector<Resolution> ofOtherMode = OfferedResolutions(otherMode, game.videoModes);
    const std::vector<Resolution>& widescreen = mode == Widescreen ? ofMode : ofOtherMode;

    uint32_t chosenMode = mode;
    Resolution chosen = ofMode.front();
    // The default window wins over larger fits and over the aspect mode: with 1600x1200 selected
    // in 4:3 and an area of 1920x1040, the choice is widescreen 1280x720 if that is offered.
    if (FitsArea(DefaultWindowSize, area) && Holds(widescreen, DefaultWindowSize)) {
        chosenMode = Widescreen;
        chosen = DefaultWindowSize;
    } else if (const std::optional<Resolution> largest = LargestThatFits(ofMode, area)) {
        chosen = *largest;
    } else if (const std::optional<Resolution> other = LargestThatFits(ofOtherMode, area)) {
        chosenMode = otherMode;
        chosen = *other;
    } else if (ResolutionBefore(ofOtherMode.front(), chosen)) {
        // Nothing fits anywhere: the smallest size of either mode overhangs the least.
        chosenMode = otherMode;
        chosen = ofOtherMode.front();
    }

    // Compared before anything is written, so a false result leaves the selection untouched and
    // the caller neither logs nor marks a change.
    if (game.AspectMode == chosenMode && SameSize(SelectedResolution(game), chosen)) {
        return false;
    }
    // The list is replaced before the index is looked up, as an index means nothing without the
    // list it counts in.
    game.AspectMode = chosenMode;
    game.resolutions = OfferedResolutions(chosenMode, game.videoModes);
    game.resolutionIndex = FindResolutionIndex(game, chosen.width, chosen.height, 0);
    RebuildRefreshRates(game);
    return true;
}

bool FitSelectedWindow(Game& game, const Resolution& area)
{
    if (FitsArea(SelectedResolution(game), area)) {
        return false;
    }
    return SelectFallbackWindow(game, area);
}

bool FitWindowToDisplay(Game& game, SDL_Window* window, Resolution asked, const char* askedIn)
{
    const Resolution area = WindowArea(window, game.Fullscreen);
    // Read before FitSelectedWindow may change the selection, so that the log can still name the
    // size that did not fit.
    const Resolution offered = SelectedResolution(game);
    if (!FitSelectedWindow(game, area)) {
        return false;
    }
    const Resolution& chosen = SelectedResolution(game);
    const char* kind = game.Fullscreen ? "fullscreen size" : "window";
    const char* where = game.Fullscreen ? "display" : "desktop";
    const char* verb = game.Fullscreen ? "using" : "opening";
    if (SameSize(asked, offered)) {
        SDL_Log("The %dx%d %s %s does not fit the %dx%d %s; %s %dx%d instead", asked.width, asked.height, kind,
                askedIn, area.width, area.height, where, verb, chosen.width, chosen.height);
    } else {
        // The display's list did not hold the size and put its own default in its place.
        SDL_Log("The %dx%d %s %s is not offered, and %dx%d in its place does not fit the %dx%d %s; %s %dx%d instead",
                asked.width, asked.height, kind, askedIn, offered.width, offered.height, area.width, area.height,
                where, verb, chosen.width, chosen.height);
    }
    game.optionsDirty = true;
    return true;
}
