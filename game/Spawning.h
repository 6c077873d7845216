#pragma once
#include <array>
#include <cstdint>
#include <random>

#include "game/Road.h"

struct Game;

using LaneOrder = std::array<int32_t, LaneCount>;

// The longest wait each spawn timer is ever set to, in scroll-scaled seconds.
float LongestEnemySpawnSeconds();
float LongestObstacleSpawnSeconds();
float LongestItemSpawnSeconds();

// The four pickup weights (kit, bomb, invincibility, dual weapon) for the current run state.
std::array<float, 4> ItemWeights(const Game& game);
// The pickup type for the draw r in [0, total of ItemWeights), with the kit/bomb substitution for full stocks.
int32_t ChooseItemType(const Game& game, float r);
// Fills lanes with 0..LaneCount - 1 in uniformly random order, from four integer draws.
void ShuffledLaneOrder(LaneOrder& lanes, std::mt19937& rng);
// Lanes nearest to x first (ties to the lower lane), the left one first at each distance.
LaneOrder LanesNearestTo(float x);
// Chooses a pickup type and appends it in the first free lane near x (x < 0: random lanes) at y (y < 0: -18).
void SpawnItem(Game& game, float x, float y);
// Runs the enemy, pickup and obstacle spawn timers down by scaledDt and spawns when they run out.
void UpdateSpawning(Game& game, float scaledDt);
