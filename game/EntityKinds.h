#pragma once
// The kinds of enemy and obstacle: how each is spawned and how an enemy of it fires and steers.
#include <cstdint>

#include "game/Entities.h"
#include "gfx/PackedColor.h"

struct EnemyKind {
    float baseSpeed;     // px/s at stage 1
    float speedPerStage; // px/s added per later stage
    float radius;
    int32_t hp;
    int32_t score;
    PackedColor color;
    float shotRadius;
    int32_t shotDamage;
    float volleyPauseSeconds; // before the spread and the stage factor
    float lanePauseSeconds;   // before the spread
};

constexpr EnemyKind LightEnemy = {130.0f, 6.0f, 8.0f, 1, 200, MakePackedColor(235, 235, 245, 255),
                                  2.0f,   10,   1.18f, 0.28f};
constexpr EnemyKind HeavyEnemy = {95.0f, 5.0f, 9.5f, 2, 400, MakePackedColor(90, 230, 120, 255),
                                  2.2f,  12,   0.9f, 0.2f};

// The kind an enemy behaves as: it follows the hits it has left, so a hit heavy enemy acts light.
inline const EnemyKind& EnemyKindOf(const Enemy& e) { return e.Hp > 1 ? HeavyEnemy : LightEnemy; }

// Random shares added to a kind's pauses: U x the spread.
constexpr float VolleyPauseSpreadSeconds = 0.55f;
constexpr float LanePauseSpreadSeconds = 0.32f;
// The first lane decision and volley of a new enemy come after a draw in these ranges.
constexpr float SpawnLanePauseMinSeconds = 0.18f;
constexpr float SpawnLanePauseMaxSeconds = 0.42f;
constexpr float SpawnVolleyPauseMinSeconds = 0.55f;
constexpr float SpawnVolleyPauseMaxSeconds = 1.25f;

struct ObstacleKind {
    int32_t type;
    float width;
    float height;
    int32_t hp;
    int32_t score;
};

constexpr ObstacleKind ObstacleKinds[] = {
    {ObstacleBarrier, 54.0f, 14.0f, 4, 180},
    {ObstacleLog, 34.0f, 18.0f, 2, 120},
    {ObstacleRock, 26.0f, 24.0f, 3, 150},
};
