#pragma once
#include "audio/SfxId.h"

struct Game;

// Appends the sound to this frame's request queue; ignored for ids from SfxCount on and once SfxQueueCapacity are queued.
void QueueSfx(Game& game, SfxId id);
// "UiMove" .. "Item", or "Unknown" for ids from SfxCount on.
const char* SfxName(SfxId id);
