#pragma once
// The window a start opens when the size in Config.ini cannot be used: one that does not fit the
// desktop, or one that the system fails to open.
#include "app/Game.h"

// The usable area of the display a new window opens on; {0, 0} when it cannot be read.
Resolution UsableDesktopSize();

// True when the size lies within the usable area; an area that is not known holds every size.
bool FitsDesktop(const Resolution& size, const Resolution& usable);

// Selects the fallback window in widescreen: the default window when it fits the usable area, else
// the largest built-in widescreen size that fits, else the smallest. False when that size is the
// one already selected.
bool SelectFallbackWindow(Game& game, const Resolution& usable);
