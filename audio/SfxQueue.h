#pragma once
#include "audio/SfxId.h"

struct Game;

// Appends the sound to this frame's request queue; ignored for ids above 10 and once 64 are queued.
void QueueSfx(Game& game, SfxId id);
// "UiMove" .. "Item", or "Unknown" for ids above 10.
const char* SfxName(SfxId id);
