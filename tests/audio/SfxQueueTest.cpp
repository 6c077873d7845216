/*
 * Checks the queue that holds sound requests until playback, and the names of the sound ids. Each
 * test fills a fresh Game through QueueSfx and reads the count and slots directly, so no audio
 * device is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "audio/SfxQueue.h"

namespace {

TEST(QueueSfx, KeepsRequestOrder)
{
    Game game;
    QueueSfx(game, PlayerFire);
    QueueSfx(game, UiMove);
    QueueSfx(game, Item);
    ASSERT_EQ(game.sfxQueueCount, 3u);
    EXPECT_EQ(game.sfxQueue[0], PlayerFire);
    EXPECT_EQ(game.sfxQueue[1], UiMove);
    EXPECT_EQ(game.sfxQueue[2], Item);
}

TEST(QueueSfx, SixtyFifthRequestIsDropped)
{
    Game game;
    for (int i = 0; i < SfxQueueCapacity; ++i) {
        QueueSfx(game, SfxId(i % SfxCount));
    }
    // The last slot, 63, holds id 63 % 11 = 8, so a PlayerDeath written over it would show in the
    // loop below.
    QueueSfx(game, PlayerDeath);
    ASSERT_EQ(game.sfxQueueCount, uint64_t(SfxQueueCapacity));
    for (int i = 0; i < SfxQueueCapacity; ++i) {
        EXPECT_EQ(game.sfxQueue[i], SfxId(i % SfxCount)) << i;
    }
}

TEST(QueueSfx, IdAboveTenIsIgnored)
{
    Game game;
    QueueSfx(game, SfxId(11));
    QueueSfx(game, SfxId(255));
    EXPECT_EQ(game.sfxQueueCount, 0u);
    QueueSfx(game, SfxId(10));
    EXPECT_EQ(game.sfxQueueCount, 1u);
}

TEST(QueueSfx, BrokenCountDoesNotWritePastTheQueue)
{
    Game game;
    // A count already past the capacity must be refused as well: a test for equality with the
    // capacity alone would let this request write to slot 1000.
    game.sfxQueueCount = 1000;
    QueueSfx(game, UiBack);
    EXPECT_EQ(game.sfxQueueCount, 1000u);
}

TEST(SfxName, EveryIdAndUnknown)
{
    const char* expected[] = {"UiMove",    "UiConfirm",   "UiBack",    "PlayerFire",   "PlayerBomb", "PlayerHeal",
                              "PlayerHit", "PlayerDeath", "EnemyDown", "ObstacleDown", "Item"};
    for (int i = 0; i < SfxCount; ++i) {
        EXPECT_STREQ(SfxName(SfxId(i)), expected[i]);
    }
    EXPECT_STREQ(SfxName(SfxId(11)), "Unknown");
    EXPECT_STREQ(SfxName(SfxId(200)), "Unknown");
}

} // namespace
