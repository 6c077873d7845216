#pragma once
// The sound effects by number, and how many requests a frame can queue.
#include <cstdint>

// The sound effects, numbered in this order from 0.
enum SfxId : uint8_t {
    UiMove = 0,
    UiConfirm = 1,
    UiBack = 2,
    PlayerFire = 3,
    PlayerBomb = 4,
    PlayerHeal = 5,
    PlayerHit = 6,
    PlayerDeath = 7,
    EnemyDown = 8,
    ObstacleDown = 9,
    Item = 10,
};

constexpr int SfxCount = 11;
constexpr int SfxQueueCapacity = 64;
