#pragma once
#include <cstdint>
#include <random>

#include "gfx/PackedColor.h"

struct Game;

// How one kind of explosion looks: its life in seconds, final radius and colour.
struct ExplosionKind {
    float Life = 0.5f;
    float MaxRadius = 20.0f;
    PackedColor Color = MakePackedColor(255, 220, 100, 220);
};

// Every explosion the game adds.
constexpr ExplosionKind PlayerHitExplosion = {0.5f, 22.0f, MakePackedColor(255, 170, 110, 230)};
constexpr ExplosionKind RespawnExplosion = {0.8f, 35.0f, MakePackedColor(255, 230, 120, 230)};
constexpr ExplosionKind LastStockFirstExplosion = {0.65f, 64.0f, MakePackedColor(255, 185, 95, 230)};
constexpr ExplosionKind LastStockSecondExplosion = {0.85f, 44.0f, MakePackedColor(255, 230, 140, 210)};
constexpr ExplosionKind FirstAidKitExplosion = {0.35f, 22.0f, MakePackedColor(110, 245, 150, 220)};
constexpr ExplosionKind BombEnemyExplosion = {0.55f, 26.0f, MakePackedColor(255, 230, 120, 235)};
constexpr ExplosionKind BombObstacleExplosion = {0.5f, 22.0f, MakePackedColor(255, 210, 120, 235)};
constexpr ExplosionKind BombShockWaveExplosion = {0.7f, 200.0f, MakePackedColor(255, 245, 180, 175)};
constexpr ExplosionKind ShotHitsObstacleExplosion = {0.2f, 10.0f, MakePackedColor(230, 220, 170, 220)};
constexpr ExplosionKind ObstacleDestroyedExplosion = {0.45f, 20.0f, MakePackedColor(215, 170, 110, 225)};
constexpr ExplosionKind ShotHitsEnemyExplosion = {0.2f, 12.0f, MakePackedColor(250, 240, 180, 220)};
constexpr ExplosionKind EnemyDestroyedExplosion = {0.45f, 24.0f, MakePackedColor(255, 200, 100, 230)};
constexpr ExplosionKind EnemyRamExplosion = {0.35f, 21.0f, MakePackedColor(255, 200, 120, 220)};
constexpr ExplosionKind EnemyShotHitsPlayerExplosion = {0.22f, 12.0f, MakePackedColor(255, 165, 95, 215)};
constexpr ExplosionKind PlayerHitsObstacleExplosion = {0.4f, 20.0f, MakePackedColor(230, 190, 120, 220)};

constexpr ExplosionKind ExplosionKinds[] = {
    PlayerHitExplosion,
    RespawnExplosion,
    LastStockFirstExplosion,
    LastStockSecondExplosion,
    FirstAidKitExplosion,
    BombEnemyExplosion,
    BombObstacleExplosion,
    BombShockWaveExplosion,
    ShotHitsObstacleExplosion,
    ObstacleDestroyedExplosion,
    ShotHitsEnemyExplosion,
    EnemyDestroyedExplosion,
    EnemyRamExplosion,
    EnemyShotHitsPlayerExplosion,
    PlayerHitsObstacleExplosion,
};

// The longest life of any explosion the game adds, in seconds.
constexpr float LongestExplosionSeconds = [] {
    float longest = 0.0f;
    for (const ExplosionKind& kind : ExplosionKinds) {
        longest = kind.Life > longest ? kind.Life : longest;
    }
    return longest;
}();

constexpr float NewRunObstacleSpawnSeconds = 2.8f;
constexpr float NewRunItemSpawnSeconds = 6.0f;
constexpr float ReadyBannerSeconds = 2.0f;
constexpr float HitImmunitySeconds = 1.0f;
constexpr float RespawnImmunitySeconds = 2.0f;
constexpr float DeathCountdownSeconds = 0.85f;
constexpr int32_t RespawnLane = 4;
constexpr float PlayerStartY = 670.0f;
constexpr int32_t PickupStockMax = 3; // first-aid kits, and bombs, held at once
constexpr int32_t StocksMax = 5;      // spare lives held at once
constexpr float AmmoMax = 100.0f;     // a full ammo meter
constexpr float HitFlashSeconds = 0.12f;   // an obstacle or enemy shows its hit this long
constexpr float ShockWaveSeconds = 0.65f;  // a bomb's shock wave lasts this long
constexpr float LaneMoveCooldownSeconds = 0.09f;
constexpr float PlayerFireCooldownSeconds = 0.1f;
constexpr float AmmoRegenPauseSeconds = 0.24f; // after a shot, before the ammo refills again
constexpr float InvincibilityPowerSeconds = 6.0f;
constexpr float DualWeaponPowerSeconds = 8.0f;

// Whether a first-aid kit or bomb stock of this size takes one more.
inline bool HasStockRoom(int32_t held) { return held < PickupStockMax; }

// Puts every run field to its start value, empties the run's lists and the sound queue, and switches to ScreenPlaying.
void StartNewRun(Game& game);
// Takes health from the player, respawning on a stock or starting the death countdown; ignored while immune.
void DamagePlayer(Game& game, int32_t amount);
// Appends an explosion of age 0.
void AddExplosion(Game& game, float x, float y, float life, float maxRadius, PackedColor color);
// Appends an explosion of the given kind.
void AddExplosion(Game& game, float x, float y, const ExplosionKind& kind);
// Ages every explosion by dt and removes the expired ones, keeping the order of the rest.
void AgeExplosions(Game& game, float dt);
// -1 or +1 with equal chance, from one coin draw.
int32_t RandomDirection(std::mt19937& rng);
