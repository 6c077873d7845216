#pragma once
#include <cstdint>

#include "gfx/PackedColor.h"

// The run's records. Field order is also the key order of the save file.

constexpr int32_t PlayerMaxHp = 100; // full health, at run start and after every respawn

struct PlayerState {
    float X = 640.0f; // centre of lane 4 at the start-up width of 1280
    float Y = 670.0f;
    float Radius = 12.0f;
    int32_t Hp = PlayerMaxHp;
    int32_t MaxHp = PlayerMaxHp;
    int32_t Stocks = 2;
    float FireCooldown = 0.0f;
};

struct PlayerBullet {
    float X = 0.0f;
    float Y = 0.0f;
    float Speed = 0.0f;
    float Radius = 2.0f;
};

struct EnemyBullet {
    float X = 0.0f;
    float Y = 0.0f;
    float Speed = 190.0f;
    float Radius = 2.0f;
    int32_t Damage = 12;
};

struct Enemy {
    float X = 0.0f;
    float Y = 0.0f;
    float Speed = 0.0f;
    float Radius = 8.0f;
    float HitFlash = 0.0f;
    float AiTimer = 0.0f;
    float FireCooldown = 0.0f;
    int32_t Lane = 4;
    int32_t Hp = 1;
    int32_t Score = 200;
    PackedColor Color = MakePackedColor(255, 255, 255, 255);
};

enum ObstacleType : int32_t {
    ObstacleBarrier = 0,
    ObstacleLog = 1,
    ObstacleRock = 2,
};

struct Obstacle {
    float X = 0.0f;
    float Y = 0.0f;
    float Speed = 120.0f;
    float Width = 40.0f;
    float Height = 14.0f;
    float HitFlash = 0.0f;
    int32_t Lane = 4;
    int32_t Hp = 2;
    int32_t Score = 120;
    int32_t Type = ObstacleBarrier;
};

enum ItemType : int32_t {
    ItemFirstAidKit = 0,
    ItemBomb = 1,
    ItemInvincibility = 2,
    ItemDualWeapon = 3,
};

struct Pickup {
    float X = 0.0f;
    float Y = 0.0f;
    float Speed = 90.0f;
    float Radius = 10.0f;
    int32_t Lane = 4;
    int32_t Type = ItemFirstAidKit;
};

struct Explosion {
    float X = 0.0f;
    float Y = 0.0f;
    float Age = 0.0f;
    float Life = 0.5f;
    float MaxRadius = 20.0f;
    PackedColor Color = MakePackedColor(255, 220, 100, 220);
};

// Not saved: what the enemy step's lane decisions and spacing see of an enemy, its state when the
// step began.
struct EnemySnapshot {
    int32_t lane = 0;
    float y = 0.0f;
    float radius = 0.0f;
};
