/*
 * Merges save requests into one pending flag and the shortest running delay, which FlushSaveState
 * counts down.
 */
#include "persist/SaveRequests.h"

#include <algorithm>

#include "app/Game.h"

void RequestSave(Game& game, float delay)
{
    game.savePending = true;
    // The negated test sends a NaN delay here too.
    if (!(delay > 0.0f)) {
        game.saveDelay = 0.0f;
    } else if (!(game.saveDelay > 0.0f)) {
        game.saveDelay = delay;
    } else {
        game.saveDelay = std::min(game.saveDelay, delay);
    }
}
