#pragma once
#include <vector>

#include "app/Game.h"

// The sound requests of this frame, in order.
inline std::vector<SfxId> QueuedSounds(const Game& game)
{
    return std::vector<SfxId>(game.sfxQueue, game.sfxQueue + game.sfxQueueCount);
}
