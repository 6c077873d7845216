/*
 * Builds a repeatable run and ready-made enemies, obstacles and pickups for gameplay tests, so a
 * test sets just the values it is about. StartQuietRun holds off new spawns and empties the sound
 * queue, the builders place objects by lane and height, and QueuedSfx copies out what a step has
 * queued since.
 */
#pragma once
// Small builders shared by the gameplay tests.
#include <cstdint>
#include <vector>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Road.h"
#include "game/Run.h"

constexpr float FarFutureSeconds = 1.0e6f;

// Keeps LogicalWidth at a chosen value for one scope and puts back 1280 afterwards.
struct LogicalWidthScope {
    explicit LogicalWidthScope(int32_t width = 1280) { LogicalWidth = width; }
    ~LogicalWidthScope() { LogicalWidth = 1280; }
    LogicalWidthScope(const LogicalWidthScope&) = delete;
    LogicalWidthScope& operator=(const LogicalWidthScope&) = delete;
};

// A started run at width 1280 with every spawn timer far away and an empty sound queue.
inline void StartQuietRun(Game& game, uint32_t seed = 7)
{
    LogicalWidth = 1280;
    // Seeded before StartNewRun, so any numbers drawn while starting repeat as well.
    game.rng.seed(seed);
    StartNewRun(game);
    game.SpawnTimer = FarFutureSeconds;
    game.ItemSpawnTimer = FarFutureSeconds;
    game.ObstacleSpawnTimer = FarFutureSeconds;
    game.sfxQueueCount = 0;
}

inline Enemy EnemyInLane(int32_t lane, float y, int32_t hp = 1)
{
    Enemy e;
    e.Lane = lane;
    e.X = LaneCenterX(lane);
    e.Y = y;
    e.Hp = hp;
    e.Radius = hp > 1 ? 9.5f : 8.0f;
    e.Score = hp > 1 ? 400 : 200;
    e.Speed = 130.0f;
    // With both timers far off, the enemy neither changes lane nor fires until a test sets one of
    // them to zero.
    e.AiTimer = FarFutureSeconds;
    e.FireCooldown = FarFutureSeconds;
    return e;
}

inline Obstacle ObstacleInLane(int32_t lane, float y, int32_t type = ObstacleBarrier)
{
    Obstacle o;
    o.Lane = lane;
    o.X = LaneCenterX(lane);
    o.Y = y;
    o.Type = type;
    const struct {
        float width, height;
        int32_t hp, score;
    } kinds[] = {{54, 14, 4, 180}, {34, 18, 2, 120}, {26, 24, 3, 150}};
    // A type outside the table, such as 9, keeps the Obstacle defaults for size, hit points and
    // score.
    if (type >= 0 && type <= 2) {
        o.Width = kinds[type].width;
        o.Height = kinds[type].height;
        o.Hp = kinds[type].hp;
        o.Score = kinds[type].score;
    }
    return o;
}

inline Pickup ItemInLane(int32_t lane, float y, int32_t type)
{
    Pickup p;
    p.Lane = lane;
    p.X = LaneCenterX(lane);
    p.Y = y;
    p.Type = type;
    return p;
}

inline std::vector<SfxId> QueuedSfx(const Game& game)
{
    return std::vector<SfxId>(game.sfxQueue, game.sfxQueue + game.sfxQueueCount);
}
