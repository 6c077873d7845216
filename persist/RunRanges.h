#pragma once
// The ranges play itself keeps a run in. A run loaded from a file is held to them, so that nothing
// loaded can overflow, stall or outlast anything play makes when play changes it.
#include "game/Entities.h"

// A timer clamped into 0..longest: play never sets one to more than its longest value.
inline float TimerUpTo(float value, float longest)
{
    return value < 0.0f ? 0.0f : (value > longest ? longest : value);
}

// A record of a loaded list: its counts, lane, type and timers held to what play gives it. A
// player's shot holds none of them.
void KeepInPlayRange(EnemyBullet& bullet);
void KeepInPlayRange(Enemy& enemy);
void KeepInPlayRange(Obstacle& obstacle);
void KeepInPlayRange(Pickup& item);
void KeepInPlayRange(Explosion& explosion);
// The player's health, stocks, cooldown and height; its x is the loader's to set from the lane.
void KeepInPlayRange(PlayerState& player);
