/*
 * Keeps the lists of sizes and refresh rates the graphics page offers, steps the chosen options,
 * and carries them to the window and renderer. The display's modes are filtered by aspect mode
 * into game.resolutions, and the selected size filters them again into game.refreshRates, so a
 * change at one level means rebuilding those below it. BeginGraphicsEdit, ChangeGraphicsOption and
 * RevertGraphicsEdit alter only fields of Game; ApplyDisplaySettings alone changes the window. The
 * snapshot in Game links them: it is what an edit is compared with and what a revert returns to.
 */
#include "app/DisplaySettings.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/OptionsRows.h"
#include "app/WrapStep.h"
#include "game/Road.h"

bool SameSize(const Resolution& a, const Resolution& b)
{
    return a.width == b.width && a.height == b.height;
}

namespace {

// Rates are compared after rounding, so 1920x1080 at 59.94 Hz and at 60 Hz count as one mode.
bool SameMode(const VideoMode& a, const VideoMode& b)
{
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
}

// Whole hertz; a fractional rate such as 59.94 is given exactly by numerator and denominator.
int32_t RoundedRefreshRate(const SDL_DisplayMode& mode)
{
    // For example 60000/1001 is about 59.94 and rounds to 60. A mode with no known rate gives 0,
    // which RebuildRefreshRates does not add to its list.
    double rate = mode.refresh_rate;
    if (mode.refresh_rate_numerator > 0 && mode.refresh_rate_denominator > 0) {
        rate = double(mode.refresh_rate_numerator) / double(mode.refresh_rate_denominator);
    }
    return rate > 0.0 ? int32_t(std::lround(rate)) : 0;
}

// The first display SDL lists, or 0.
SDL_DisplayID FirstDisplay()
{
    SDL_DisplayID display = 0;
    int count = 0;
    SDL_DisplayID* displays = SDL_GetDisplays(&count);
    if (displays && count > 0) {
        display = displays[0];
    }
    // SDL allocates the array and the caller frees it; SDL_free accepts null, so this one call
    // also covers a failed query.
    SDL_free(displays);
    return display;
}

SDL_DisplayID DisplayOf(SDL_Window* window)
{
    // A null window and a window whose display cannot be found both end at the first listed
    // display.
    const SDL_DisplayID display = window ? SDL_GetDisplayForWindow(window) : 0;
    return display != 0 ? display : FirstDisplay();
}

// Shots and explosions are not tied to lanes: they move with the centred road.
void ShiftFreeObjects(Game& game, float shift)
{
    for (PlayerBullet& b : game.Bullets) {
        b.X += shift;
    }
    for (EnemyBullet& b : game.EnemyBullets) {
        b.X += shift;
    }
    for (Explosion& e : game.Explosions) {
        e.X += shift;
    }
}

// Re-centres a run in progress on the road after the canvas width changed.
void UpdateCanvasWidth(Game& game)
{
    // Must be read before UpdateLogicalWidth replaces it, or the shift below would come out as 0.
    const int32_t oldWidth = LogicalWidth;
    const Resolution& selected = SelectedResolution(game);
    UpdateLogicalWidth(game.AspectMode, selected.width, selected.height);
    const int32_t newWidth = LogicalWidth;
    if (oldWidth >= 1 && newWidth >= 1 && oldWidth != newWidth) {
        RelayoutLanes(game);
        // The road's centre is half the canvas width, so going from 960 to 1280 moves these
        // objects by 640 - 480 = 160. An unchanged width skips this, so applying the same options
        // twice moves nothing.
        ShiftFreeObjects(game, float(newWidth) * 0.5f - float(oldWidth) * 0.5f);
    }
}

// The lists for the current options, with the snapshot's size and rate reselected when offered.
void ReselectSnapshot(Game& game, SDL_Window* window)
{
    RebuildDisplayModes(game, window);
    game.resolutionIndex = FindResolutionIndex(game, game.snapshotResolution.width, game.snapshotResolution.height,
                                               game.resolutionIndex);
    // RebuildDisplayModes may have set the rate to 0 because the size selected at that moment does
    // not offer it. The rate is therefore restored after the size, and then checked against that
    // size's own list.
    game.RefreshRate = game.snapshotRefreshRate;
    RebuildRefreshRates(game);
}

} // namespace

bool GraphicsEditDiffers(const Game& game)
{
    if (!game.graphicsSnapshotValid) {
        return false;
    }
    // Sizes are compared rather than indices, because a rebuilt list can hold the same size at
    // another index.
    return !SameSize(SelectedResolution(game), game.snapshotResolution) || game.AspectMode != game.snapshotAspectMode
        || game.RefreshRate != game.snapshotRefreshRate || game.Fullscreen != game.snapshotFullscreen
        || game.VSync != game.snapshotVSync;
}

bool ResolutionBefore(const Resolution& a, const Resolution& b)
{
    // Equal sizes give false both ways, as std::sort requires. 1280x720 comes before 1280x800, and
    // both before 1920x1080.
    return a.width != b.width ? a.width < b.width : a.height < b.height;
}

std::vector<Resolution> OfferedResolutions(uint32_t aspectMode, std::span<const VideoMode> modes)
{
    std::vector<Resolution> offered;
    // A display lists a size once per refresh rate, so 1920x1080 at 60 and at 144 Hz must become a
    // single entry here.
    for (const VideoMode& mode : modes) {
        const Resolution size{mode.width, mode.height};
        if (IsResolutionAllowed(aspectMode, size.width, size.height)
            && std::none_of(offered.begin(), offered.end(),
                            [&](const Resolution& held) { return SameSize(held, size); })) {
            offered.push_back(size);
        }
    }
    if (offered.empty()) {
        const std::span<const Resolution> table = BuiltInResolutions(aspectMode);
        offered.assign(table.begin(), table.end());
    }
    std::sort(offered.begin(), offered.end(), ResolutionBefore);
    return offered;
}

void RebuildDisplayModesFrom(Game& game, std::span<const SDL_DisplayMode> modes)
{
    // Taken as a copy, since the list it was read from is replaced below.
    const Resolution previous = SelectedResolution(game);
    game.videoModes.clear();
    for (const SDL_DisplayMode& mode : modes) {
        if (mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        const VideoMode entry{mode.w, mode.h, RoundedRefreshRate(mode)};
        if (std::none_of(game.videoModes.begin(), game.videoModes.end(),
                         [&](const VideoMode& held) { return SameMode(held, entry); })) {
            game.videoModes.push_back(entry);
        }
    }
    game.resolutions = OfferedResolutions(game.AspectMode, game.videoModes);
    const int32_t last = int32_t(game.resolutions.size()) - 1;
    // The preferred index is fixed per aspect mode and may lie past the end of a short list. The
    // minimum with last then picks the largest size: a preferred 5 in a list of three becomes 2.
    const int32_t preferred = game.AspectMode == Classic4x3 ? ClassicFallbackIndex : WidescreenFallbackIndex;
    game.resolutionIndex = FindResolutionIndex(game, previous.width, previous.height, std::min(preferred, last));
    RebuildRefreshRates(game);
}

void RebuildDisplayModes(Game& game, SDL_Window* window)
{
    std::vector<SDL_DisplayMode> modes;
    // Without a display, or when the query fails, modes stays empty and OfferedResolutions falls
    // back to its built-in table.
    if (const SDL_DisplayID display = DisplayOf(window)) {
        int count = 0;
        if (SDL_DisplayMode** list = SDL_GetFullscreenDisplayModes(display, &count)) {
            for (int i = 0; i < count; ++i) {
                if (list[i]) {
                    modes.push_back(*list[i]);
                }
            }
            // The modes were copied by value, so the list can go; SDL returns it as a single
            // allocation, and one call frees it all.
            SDL_free(list);
        }
    }
    RebuildDisplayModesFrom(game, modes);
}

void RebuildRefreshRates(Game& game)
{
    const int32_t wanted = std::max(game.RefreshRate, 0);
    // The entry 0 is always present and stays first, which is why the sort below starts after it.
    // Fullscreen modes of 144, 60 and 60 Hz at the selected size give 0, 60, 144; in a window only
    // 0 remains.
    game.refreshRates.assign(1, 0);
    if (game.Fullscreen) {
        const Resolution& selected = SelectedResolution(game);
        for (const VideoMode& mode : game.videoModes) {
            if (mode.width == selected.width && mode.height == selected.height && mode.refreshRate >= 1
                && std::find(game.refreshRates.begin(), game.refreshRates.end(), mode.refreshRate)
                    == game.refreshRates.end()) {
                game.refreshRates.push_back(mode.refreshRate);
            }
        }
        std::sort(game.refreshRates.begin() + 1, game.refreshRates.end());
    }
    const auto listed = std::find(game.refreshRates.begin(), game.refreshRates.end(), wanted);
    // A rate the list does not hold becomes 0: a wanted 75 against 0, 60, 144 ends as 0.
    game.RefreshRate = listed != game.refreshRates.end() ? wanted : 0;
}

SDL_DisplayID DesktopDisplay()
{
    const SDL_DisplayID display = SDL_GetPrimaryDisplay();
    return display != 0 ? display : FirstDisplay();
}

void DetectDesktopDisplay(Game& game)
{
    const SDL_DisplayID display = DesktopDisplay();
    if (display == 0) {
        return;
    }
    const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(display);
    // The desktop mode is tried first, and the current mode stands in when it is missing or has no
    // usable size. SDL owns both results, so neither is freed.
    if (!mode || mode->w <= 0 || mode->h <= 0) {
        mode = SDL_GetCurrentDisplayMode(display);
    }
    if (mode) {
        UseDesktopResolution(game, mode->w, mode->h);
    }
}

void UseDesktopResolution(Game& game, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // 1600x1200 is 4:3 and selects Classic4x3; 1920x1080, like every other shape that does not
    // match, selects Widescreen.
    game.AspectMode = AspectMatches(width, height, 4, 3) ? Classic4x3 : Widescreen;
    // This one-entry list lasts until RebuildDisplayModes replaces it; the index has to become 0
    // with it.
    game.resolutions.assign(1, Resolution{width, height});
    game.resolutionIndex = 0;
    UpdateLogicalWidth(game.AspectMode, width, height);
}

void BeginGraphicsEdit(Game& game, SDL_Window* window)
{
    game.snapshotResolution = SelectedResolution(game);
    game.snapshotAspectMode = game.AspectMode;
    game.snapshotRefreshRate = game.RefreshRate;
    game.snapshotFullscreen = game.Fullscreen;
    game.snapshotVSync = game.VSync;
    game.graphicsSnapshotValid = true;
    // Comes after the snapshot is complete, because it reads the snapshot and the rebuild can
    // change the selection.
    ReselectSnapshot(game, window);
}

void RevertGraphicsEdit(Game& game, SDL_Window* window)
{
    if (!game.graphicsSnapshotValid) {
        return;
    }
    // Aspect mode and fullscreen go back first, since they decide which sizes and rates the
    // rebuilt lists hold. The size and rate themselves are restored inside ReselectSnapshot.
    game.AspectMode = game.snapshotAspectMode;
    game.Fullscreen = game.snapshotFullscreen;
    game.VSync = game.snapshotVSync;
    ReselectSnapshot(game, window);
}

void ChangeGraphicsOption(Game& game, SDL_Window* window, int step)
{
    switch (game.graphicsPageSelection) {
    case GraphicsRowResolution: {
        const int32_t count = int32_t(ResolutionChoices(game).size());
        // An index outside the choices is pulled in before stepping: 7 among three sizes counts as
        // 2.
        const int32_t index = std::clamp(game.resolutionIndex, 0, count - 1);
        game.resolutionIndex = int32_t(WrapStep(index, step, count));
        RebuildRefreshRates(game);
        break;
    }
    case GraphicsRowAspectMode:
        // A toggle either way; only +1 counts as forward.
        game.AspectMode = uint32_t(WrapStep(game.AspectMode, step == 1 ? 1 : -1, 2));
        RebuildDisplayModes(game, window);
        break;
    case GraphicsRowRefreshRate: {
        const std::vector<int32_t>& rates = game.refreshRates;
        if (rates.empty()) {
            game.RefreshRate = 0;
            break;
        }
        const int32_t count = int32_t(rates.size());
        const auto found = std::find(rates.begin(), rates.end(), game.RefreshRate);
        // A rate missing from the list steps as if the first entry were selected.
        const int32_t position = found == rates.end() ? 0 : int32_t(found - rates.begin());
        game.RefreshRate = rates[size_t(WrapStep(position, step, count))];
        break;
    }
    case GraphicsRowDisplayMode:
        game.Fullscreen = !game.Fullscreen;
        // Refresh rates are offered only in fullscreen, so this toggle changes their list.
        RebuildDisplayModes(game, window);
        break;
    case GraphicsRowVSync:
        game.VSync = !game.VSync;
        break;
    default:
        break;
    }
}

bool WindowNeedsCentring(bool wasFullscreen, bool fullscreen, const Resolution& current, const Resolution& wanted)
{
    // A window that kept its corner while it grew could end up partly or wholly off the screen.
    return !fullscreen && (wasFullscreen || !SameSize(current, wanted));
}

void ApplyDisplaySettings(Game& game, SDL_Window* window, SDL_Renderer* renderer)
{
    if (!window) {
        return;
    }
    UpdateCanvasWidth(game);

    // The window's old state and size are read before anything is changed; later there would be
    // nothing left to compare the new options with.
    const bool wasFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    Resolution current;
    SDL_GetWindowSize(window, &current.width, &current.height);
    const Resolution& size = SelectedResolution(game);
    const bool goFullscreen = game.Fullscreen && !wasFullscreen;
    const bool centre = WindowNeedsCentring(wasFullscreen, game.Fullscreen, current, size);
    // A null mode means borderless fullscreen at the desktop's own mode: the display is not
    // switched, and the selected size acts through the canvas.
    if (game.Fullscreen && !SDL_SetWindowFullscreenMode(window, nullptr)) {
        SDL_Log("SDL_SetWindowFullscreenMode(borderless) failed: %s", SDL_GetError());
    }
    // Fullscreen is left before resizing and moving, so that both act on an ordinary window.
    if (!game.Fullscreen && wasFullscreen && !SDL_SetWindowFullscreen(window, false)) {
        SDL_Log("SDL_SetWindowFullscreen(false) failed: %s", SDL_GetError());
    }
    if (!game.Fullscreen && !SDL_SetWindowSize(window, size.width, size.height)) {
        SDL_Log("SDL_SetWindowSize(%d, %d) failed: %s", size.width, size.height, SDL_GetError());
    }
    // Follows the resize, so the window is centred by its new size.
    if (centre && !SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED)) {
        SDL_Log("SDL_SetWindowPosition(centered) failed: %s", SDL_GetError());
    }
    if (goFullscreen && !SDL_SetWindowFullscreen(window, true)) {
        SDL_Log("SDL_SetWindowFullscreen(true) failed: %s", SDL_GetError());
    }

    const int vsync = game.VSync ? 1 : 0;
    if (!SDL_SetRenderVSync(renderer, vsync)) {
        SDL_Log("SDL_SetRenderVSync(%d) failed: %s", vsync, SDL_GetError());
    }
    int reported = 0;
    // The renderer may refuse the request, so vsyncActive records what it reports, while
    // game.VSync keeps what the player chose.
    if (SDL_GetRenderVSync(renderer, &reported)) {
        game.vsyncActive = reported != 0;
    } else {
        SDL_Log("SDL_GetRenderVSync failed: %s", SDL_GetError());
        game.vsyncActive = false;
    }
    ApplyLogicalPresentation(window, renderer);
    // Resizing or switching fullscreen can take a while; without this flag that time would count
    // in the next step.
    game.resetFrameTimer = true;
}
