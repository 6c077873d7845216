#pragma once
#include <cstdint>

// The atlas sprites; the value is also the sprite's cell in the atlas.
enum SpriteId : uint32_t {
    SpritePlayer = 0,
    SpritePlayerInvincible = 1,
    SpritePlayerDual = 2,
    SpritePlayerInvincibleDual = 3,
    SpriteEnemyLight = 4,
    SpriteEnemyHeavy = 5,
    SpriteBarrier = 6,
    SpriteLog = 7,
    SpriteRock = 8,
    SpriteFirstAidKit = 9,
    SpriteBomb = 10,
    SpriteInvincibility = 11,
    SpriteDualWeapon = 12,
    SpriteRoad = 13,
    SpriteBridgeRoad = 14,
    SpriteGroundSoil = 15,
    SpriteGroundWater = 16,
    SpriteGroundEarth = 17,
    SpriteGroundGrass = 18,
    SpriteBushEarth = 19,
    SpriteBushGrass = 20,
};

constexpr uint32_t SpriteCount = 21;

// True for the SpriteCount sprites that exist.
constexpr bool IsSpriteId(uint32_t id) { return id < SpriteCount; }
