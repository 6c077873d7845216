/*
 * Builds a fixed, heavily loaded game state for benchmarks to time. BuildCrowdedRun seeds the
 * random generator, starts a run, overwrites its stage, clock and timers, then has FillCrowdedRoad
 * append the objects. Their positions and variants are computed from loop indices.
 */
#pragma once
// The road of the crowded late-stage benchmarks: the same lists every time they are built.
#include "app/Game.h"
#include "game/Road.h"
#include "app/LogicalCanvas.h"
#include "game/Run.h"

// Adds 40 enemies, 20 obstacles, 8 pickups, 180 shots and 150 explosions to the run.
inline void FillCrowdedRoad(Game& game)
{
    // Enemies fill the lanes row by row, 140 apart, with i % 3 shifting them by 0, 11 or 22. Odd
    // ones get 2 hit points and the larger radius.
    for (int i = 0; i < 40; ++i) {
        Enemy e;
        e.Lane = i % LaneCount;
        e.X = LaneCenterX(e.Lane);
        e.Y = float(i / LaneCount) * 140.0f + float(i % 3) * 11.0f;
        e.Speed = 300.0f;
        e.Hp = 1 + i % 2;
        e.Radius = e.Hp > 1 ? 9.5f : 8.0f;
        e.HitFlash = i % 4 == 0 ? 0.08f : 0.0f;
        e.AiTimer = i % 4 == 0 ? 0.0f : 0.3f;
        e.FireCooldown = i % 5 == 0 ? 0.0f : 0.8f;
        game.Enemies.push_back(e);
    }
    for (int i = 0; i < 20; ++i) {
        Obstacle o;
        o.Lane = (i * 4) % LaneCount;
        o.X = LaneCenterX(o.Lane);
        o.Y = 60.0f + float(i) * 30.0f;
        o.Type = i % 3;
        o.Hp = 3;
        o.HitFlash = i % 3 == 0 ? 0.05f : 0.0f;
        game.Obstacles.push_back(o);
    }
    for (int i = 0; i < 8; ++i) {
        Pickup p;
        p.Lane = (i * 2) % LaneCount;
        p.X = LaneCenterX(p.Lane);
        p.Y = 40.0f + float(i) * 80.0f;
        p.Type = i % 4;
        game.Items.push_back(p);
    }
    for (int i = 0; i < 60; ++i) {
        game.Bullets.push_back(PlayerBullet{LaneCenterX(i % LaneCount), 650.0f - float(i) * 10.0f, 430.0f, 2.0f});
    }
    for (int i = 0; i < 120; ++i) {
        game.EnemyBullets.push_back(EnemyBullet{LaneCenterX(i % LaneCount), float(i) * 5.0f, 350.0f, 2.0f, 10});
    }
    for (int i = 0; i < 150; ++i) {
        AddExplosion(game, 500.0f + float(i), float(i) * 4.0f, 0.5f, 20.0f + float(i % 5) * 8.0f,
                     MakePackedColor(255, 200, 100, 230));
        // Ages run from 0 to 0.36, so the explosions are at different points of their life. back()
        // counts on AddExplosion having appended its entry.
        game.Explosions.back().Age = float(i % 10) * 0.04f;
    }
}

inline constexpr int32_t CrowdedStage = 30;

// A late-stage road full of everything, the same every time it is built.
inline void BuildCrowdedRun(Game& game)
{
    LogicalWidth = 1280;
    game.rng.seed(4242);
    // Comes before the assignments so that it cannot overwrite them. The fill only appends, so a
    // rebuild counts on this call for empty lists.
    StartNewRun(game);
    game.Stage = CrowdedStage;
    game.PreviousStage = CrowdedStage - 1;
    // For stage 30 this is 29 * 26 + 5 = 759.
    game.GameTime = float(CrowdedStage - 1) * 26.0f + 5.0f;
    game.CurrentScrollSpeed = StageScrollSpeed(CrowdedStage);
    game.InvincibilityPowerTimer = 5.0f;
    game.DualWeaponPowerTimer = 5.0f;
    game.SpawnTimer = 0.0f;
    game.ItemSpawnTimer = 0.0f;
    game.ObstacleSpawnTimer = 0.0f;
    FillCrowdedRoad(game);
}
