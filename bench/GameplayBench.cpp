#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"

namespace {

constexpr int32_t CrowdedStage = 30;

// A late-stage road full of everything, the same every time it is built.
void BuildCrowdedRun(Game& game)
{
    LogicalWidth = 1280;
    game.rng.seed(4242);
    StartNewRun(game);
    game.Stage = CrowdedStage;
    game.PreviousStage = CrowdedStage - 1;
    game.GameTime = float(CrowdedStage - 1) * 26.0f + 5.0f;
    game.CurrentScrollSpeed = StageScrollSpeed(CrowdedStage);
    game.InvincibilityPowerTimer = 5.0f;
    game.DualWeaponPowerTimer = 5.0f;
    game.SpawnTimer = 0.0f;
    game.ItemSpawnTimer = 0.0f;
    game.ObstacleSpawnTimer = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Enemy e;
        e.Lane = i % LaneCount;
        e.X = LaneCenterX(e.Lane);
        e.Y = float(i / LaneCount) * 140.0f + float(i % 3) * 11.0f;
        e.Speed = 300.0f;
        e.Hp = 1 + i % 2;
        e.Radius = e.Hp > 1 ? 9.5f : 8.0f;
        e.AiTimer = i % 4 == 0 ? 0.0f : 0.3f;
        e.FireCooldown = i % 5 == 0 ? 0.0f : 0.8f;
        game.Enemies.push_back(e);
    }
    for (int i = 0; i < 20; ++i) {
        Obstacle o;
        o.Lane = (i * 4) % LaneCount;
        o.X = LaneCenterX(o.Lane);
        o.Y = 60.0f + float(i) * 30.0f;
        o.Hp = 3;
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
        AddExplosion(game, 500.0f + float(i), float(i) * 4.0f, 0.5f, 20.0f, 0xFFFFFFFFu);
    }
}

// One frame from the same crowded state each time; only the update is timed.
void BM_UpdateGameplayCrowdedLateStage(benchmark::State& state)
{
    Game game;
    const GameplayInput input{false, true, true, false};
    for (auto _ : state) {
        BuildCrowdedRun(game);
        const auto start = std::chrono::steady_clock::now();
        UpdateGameplay(game, 1.0f / 60.0f, input);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game.Score);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["enemies"] = double(game.Enemies.size());
}
BENCHMARK(BM_UpdateGameplayCrowdedLateStage)->UseManualTime()->Unit(benchmark::kNanosecond);

// Ongoing late-stage play: the crowd thins and refills as the rules let it.
void BM_UpdateGameplaySustainedLateStage(benchmark::State& state)
{
    Game game;
    BuildCrowdedRun(game);
    const float stageTime = game.GameTime;
    uint32_t frame = 0;
    for (auto _ : state) {
        // Held on the crowded stage: left running, the clock would carry the run into stages no one reaches.
        game.GameTime = stageTime;
        game.InvincibilityPowerTimer = 5.0f;
        const GameplayInput input{(frame / 30) % 3 == 0, (frame / 30) % 3 == 1, true, false};
        UpdateGameplay(game, 1.0f / 60.0f, input);
        game.sfxQueueCount = 0;
        ++frame;
        benchmark::DoNotOptimize(game.Score);
    }
    state.counters["enemies"] = double(game.Enemies.size());
}
BENCHMARK(BM_UpdateGameplaySustainedLateStage)->Unit(benchmark::kNanosecond);

} // namespace
