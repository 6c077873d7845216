#pragma once
// What fits the screen a window opens on: the one rule for the size a window is created with, the
// size after the display's list replaced it, every APPLY and every fallback.
#include "app/Game.h"

struct SDL_Window;

// The area a window may take on the window's display (the desktop display without a window): the
// usable bounds for a window, the whole display in fullscreen; {0, 0} when it cannot be read.
Resolution WindowArea(SDL_Window* window, bool fullscreen);

// True when the size is above 0 and lies within the area; an area that is not known holds every
// such size.
bool FitsArea(const Resolution& size, const Resolution& area);

// Selects the fallback window for the area among the sizes the graphics page offers: 1280 x 720 in
// widescreen when offered and it fits, else the largest size of the aspect mode that fits, else the
// largest of the other aspect mode that fits (in that mode), else the smallest of either mode.
// False when that size is the one already selected.
bool SelectFallbackWindow(Game& game, const Resolution& area);

// Keeps the selected size when it fits the area, else selects the fallback; true when the
// selection changed.
bool FitSelectedWindow(Game& game, const Resolution& area);

// FitSelectedWindow on the window's display for the display mode in force. A change is logged,
// naming the size asked for and where it was asked (askedIn: "in Config.ini", "on the graphics
// page"), and marks Config.ini for writing.
bool FitWindowToDisplay(Game& game, SDL_Window* window, Resolution asked, const char* askedIn);
