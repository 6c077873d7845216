#pragma once
// The display modes offered by the graphics page, its snapshot and editing steps, and the one
// operation that carries the options to the window and renderer.
#include <cstdint>
#include <span>
#include <vector>

#include <SDL3/SDL_video.h>

struct Game;
struct Resolution;
struct VideoMode;
struct SDL_Renderer;

// False without a snapshot; true when the selected size, aspect mode, refresh rate, fullscreen or
// vsync differs from it.
bool GraphicsEditDiffers(const Game& game);

// Rebuilds the video modes and resolutions from the window's display (the first display without
// a window) and reselects.
void RebuildDisplayModes(Game& game, SDL_Window* window);

// RebuildDisplayModes over a given list of fullscreen modes, in the display's order.
void RebuildDisplayModesFrom(Game& game, std::span<const SDL_DisplayMode> modes);

// True when both sizes have the same width and height.
bool SameSize(const Resolution& a, const Resolution& b);

// The order of the offered sizes: by width, then by height.
bool ResolutionBefore(const Resolution& a, const Resolution& b);

// The sizes offered in the aspect mode for the display's modes: those it allows, each once, sorted
// by width, then height; the built-in table of the aspect mode when it allows none.
std::vector<Resolution> OfferedResolutions(uint32_t aspectMode, std::span<const VideoMode> modes);

// Rebuilds the refresh rates offered for the selected resolution and keeps the rate when listed.
void RebuildRefreshRates(Game& game);

// The display a new window opens on: the primary display, else the first listed; 0 without one.
SDL_DisplayID DesktopDisplay();

// First run: the primary display's desktop mode (or its current mode) through UseDesktopResolution;
// nothing when no display or mode can be read.
void DetectDesktopDisplay(Game& game);

// First run: the desktop's size picks the aspect mode and becomes the only resolution; a size
// that is not above 0 changes nothing.
void UseDesktopResolution(Game& game, int32_t width, int32_t height);

// Takes the snapshot when the graphics page opens and rebuilds the lists.
void BeginGraphicsEdit(Game& game, SDL_Window* window);

// Steps the graphics page's selected row by step (-1 or +1).
void ChangeGraphicsOption(Game& game, SDL_Window* window, int step);

// Puts the snapshot's values back; the window is not touched.
void RevertGraphicsEdit(Game& game, SDL_Window* window);

// Whether applying centres the window on its display: a window that leaves fullscreen or changes
// its size does; a fullscreen one, or one that keeps its size, does not move.
bool WindowNeedsCentring(bool wasFullscreen, bool fullscreen, const Resolution& current, const Resolution& wanted);

// Carries the options to the canvas, the window and the renderer; the next time step is 0.
void ApplyDisplaySettings(Game& game, SDL_Window* window, SDL_Renderer* renderer);
