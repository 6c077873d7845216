#include "audio/SfxQueue.h"

#include "app/Game.h"

namespace {

constexpr const char* SfxNames[SfxCount] = {
    "UiMove",     "UiConfirm",   "UiBack",   "PlayerFire",   "PlayerBomb", "PlayerHeal",
    "PlayerHit",  "PlayerDeath", "EnemyDown", "ObstacleDown", "Item",
};

} // namespace

void QueueSfx(Game& game, SfxId id)
{
    // An id outside the table would make the player index past its sounds.
    if (static_cast<int>(id) >= SfxCount) {
        return;
    }
    if (game.sfxQueueCount >= SfxQueueCapacity) {
        return;
    }
    game.sfxQueue[game.sfxQueueCount] = id;
    ++game.sfxQueueCount;
}

const char* SfxName(SfxId id)
{
    const int index = static_cast<int>(id);
    return index < SfxCount ? SfxNames[index] : "Unknown";
}
