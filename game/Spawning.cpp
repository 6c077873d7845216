/*
 * Counts down three timers and puts new enemies, items and obstacles on the road. UpdateSpawning
 * runs the timers; a spawn draws its kind first, then tries the lanes one by one and takes the
 * first whose entry point is clear. If no lane is clear, nothing appears and the timer still
 * starts anew. The draws come from game.rng, so their number and order decide what a seeded run
 * produces.
 */
#include "game/Spawning.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "game/EntityKinds.h"
#include "game/Random.h"
#include "game/Road.h"
#include "game/Run.h"

namespace {

constexpr float EnemyEntryY = -20.0f;
constexpr float ObstacleEntryY = -24.0f;
constexpr float ItemEntryY = -18.0f;
constexpr float ItemRadius = 10.0f;
constexpr float NextItemMinSeconds = 9.0f;
constexpr float NextItemMaxSeconds = 14.0f;
constexpr float LightEnemyBelow = 0.66f;
constexpr int32_t LastAllLightStage = 2;
// Each spawn timer is set to a draw in [min, max] times its stage's interval.
constexpr float EnemySpawnDrawMin = 0.72f;
constexpr float EnemySpawnDrawMax = 1.2f;
constexpr float ObstacleSpawnDrawMin = 0.85f;
constexpr float ObstacleSpawnDrawMax = 1.35f;

// Spawn intervals, shortening with the stage down to a floor.
float EnemySpawnInterval(float stage) { return std::max(0.45f, 1.0f - 0.045f * (stage - 1.0f)); }
// Falls from 3.04 s at stage 1 to its floor at stage 11, while the enemy interval goes from 1 s to
// its floor at stage 14.
float ObstacleSpawnInterval(float stage) { return std::max(1.45f, 3.2f - 0.16f * stage); }

const ObstacleKind& ObstacleKindFor(float u)
{
    if (u < 0.5f) {
        return ObstacleKinds[0];
    }
    if (u < 0.82f) {
        return ObstacleKinds[1];
    }
    return ObstacleKinds[2];
}

bool IsObstacleSpotFree(const Game& game, float x, float width, float height)
{
    const float boxW = width + 8.0f;
    const float boxH = height + 8.0f;
    for (const Enemy& e : game.Enemies) {
        if (CircleHitsRect(e.X, e.Y, e.Radius + 4.0f, x, ObstacleEntryY, boxW, boxH)) {
            return false;
        }
    }
    for (const Obstacle& o : game.Obstacles) {
        // Boxes collide only when they meet on both axes. Two obstacles 30 px wide need centres
        // more than (38 + 38) / 2 = 38 px apart in x, unless they are far enough apart in y.
        if (std::fabs(x - o.X) <= ((o.Width + 8.0f) + boxW) / 2.0f &&
            std::fabs(ObstacleEntryY - o.Y) <= ((o.Height + 8.0f) + boxH) / 2.0f) {
            return false;
        }
    }
    for (const Pickup& p : game.Items) {
        if (CircleHitsRect(p.X, p.Y, p.Radius + 4.0f, x, ObstacleEntryY, boxW, boxH)) {
            return false;
        }
    }
    return true;
}

void SpawnEnemy(Game& game)
{
    const float stage = StageValue(game.Stage);
    const float interval = EnemySpawnInterval(stage);
    // Drawn even on the all-light stages, so the stage does not change how many draws come before
    // the next one.
    const float u = RandomUniform(game.rng);
    const bool light = u < LightEnemyBelow || game.Stage <= LastAllLightStage;
    const EnemyKind& kind = light ? LightEnemy : HeavyEnemy;

    Enemy enemy;
    enemy.Speed = (stage - 1.0f) * kind.speedPerStage + kind.baseSpeed;
    enemy.Radius = kind.radius;
    enemy.Hp = kind.hp;
    enemy.Score = kind.score;
    enemy.Color = kind.color;
    enemy.AiTimer = RandomUniform(game.rng, SpawnLanePauseMinSeconds, SpawnLanePauseMaxSeconds);
    enemy.FireCooldown = RandomUniform(game.rng, SpawnVolleyPauseMinSeconds, SpawnVolleyPauseMaxSeconds);

    LaneOrder order;
    ShuffledLaneOrder(order, game.rng);
    for (const int32_t lane : order) {
        const float x = LaneCenterX(lane);
        if (IsSpawnPointFree(game, x, EnemyEntryY, enemy.Radius)) {
            enemy.X = x;
            enemy.Y = EnemyEntryY;
            enemy.Lane = lane;
            game.Enemies.push_back(enemy);
            break;
        }
    }
    game.SpawnTimer = RandomUniform(game.rng, EnemySpawnDrawMin, EnemySpawnDrawMax) * interval;
}

void SpawnObstacle(Game& game)
{
    const float stage = StageValue(game.Stage);
    const float interval = ObstacleSpawnInterval(stage);
    const ObstacleKind& kind = ObstacleKindFor(RandomUniform(game.rng));

    Obstacle obstacle;
    obstacle.Type = kind.type;
    obstacle.Width = kind.width;
    obstacle.Height = kind.height;
    obstacle.Hp = kind.hp;
    obstacle.Score = kind.score;
    obstacle.Speed = stage * 3.0f + 92.0f;

    LaneOrder order;
    ShuffledLaneOrder(order, game.rng);
    for (const int32_t lane : order) {
        const float x = LaneCenterX(lane);
        if (IsObstacleSpotFree(game, x, obstacle.Width, obstacle.Height)) {
            obstacle.X = x;
            obstacle.Y = ObstacleEntryY;
            obstacle.Lane = lane;
            game.Obstacles.push_back(obstacle);
            break;
        }
    }
    game.ObstacleSpawnTimer = RandomUniform(game.rng, ObstacleSpawnDrawMin, ObstacleSpawnDrawMax) * interval;
}

} // namespace

// The interval never grows as stages rise, so stage 1 bounds them all: 1.2 x 1.0 = 1.2 s.
float LongestEnemySpawnSeconds() { return EnemySpawnDrawMax * EnemySpawnInterval(StageValue(1)); }

float LongestObstacleSpawnSeconds()
{
    return std::max(NewRunObstacleSpawnSeconds, ObstacleSpawnDrawMax * ObstacleSpawnInterval(StageValue(1)));
}

float LongestItemSpawnSeconds() { return std::max(NewRunItemSpawnSeconds, NextItemMaxSeconds); }

// The weights are relative and need not add up to 1, so a caller scales its draw by their sum.
// Their order must match the cut points in ChooseItemType: first-aid kit, bomb, invincibility,
// dual weapon.
std::array<float, 4> ItemWeights(const Game& game)
{
    const PlayerState& player = game.Player;
    // Missing health share; a broken MaxHp must not turn the weights into NaN.
    float missing = 0.0f;
    if (player.MaxHp > 0) {
        missing = std::clamp(1.0f - static_cast<float>(player.Hp) / static_cast<float>(player.MaxHp), 0.0f, 1.0f);
    }
    return {
        missing * 0.95f + (HasStockRoom(game.FirstAidKits) ? 0.35f : 0.03f),
        HasStockRoom(game.Bombs) ? 0.7f : 0.05f,
        game.InvincibilityPowerTimer <= 0.0f ? 0.3f : 0.08f,
        game.DualWeaponPowerTimer <= 0.0f ? 0.34f : 0.08f,
    };
}

int32_t ChooseItemType(const Game& game, float r)
{
    // A new run has full health, no kits and 3 bombs: the weights are 0.35, 0.05, 0.3 and 0.34,
    // and the cuts fall at 0.35, 0.40 and 0.70.
    const std::array<float, 4> w = ItemWeights(game);
    const float c1 = w[0];
    const float c2 = c1 + w[1];
    const float c3 = c2 + w[2];
    // A full stock of one turns into the other while that one still has room.
    if (r < c1) {
        return !HasStockRoom(game.FirstAidKits) && HasStockRoom(game.Bombs) ? ItemBomb : ItemFirstAidKit;
    }
    if (r < c2) {
        // With those new-run values r = 0.37 lands here and yields a first-aid kit, as the bombs
        // are full.
        return !HasStockRoom(game.Bombs) && HasStockRoom(game.FirstAidKits) ? ItemFirstAidKit : ItemBomb;
    }
    if (r < c3) {
        return ItemInvincibility;
    }
    return ItemDualWeapon;
}

void ShuffledLaneOrder(LaneOrder& lanes, std::mt19937& rng)
{
    for (int32_t i = 0; i < LaneCount; ++i) {
        lanes[size_t(i)] = i;
    }
    // Each draw settles two Fisher-Yates steps.
    for (uint32_t i = 1; i + 1 < uint32_t(LaneCount); i += 2) {
        // The quotient of x lies in 0..i and the remainder in 0..i + 1, each evenly spread and
        // independent of the other. For i = 1, x = 3 gives 1 and 0: slot 1 stays and slots 2 and 0
        // swap. The pairs cover all nine slots because LaneCount is odd; with an even count the
        // last slot would never move.
        const uint32_t x = RandomBelow(rng, (i + 1) * (i + 2));
        std::swap(lanes[i], lanes[x / (i + 2)]);
        std::swap(lanes[i + 1], lanes[x % (i + 2)]);
    }
}

LaneOrder LanesNearestTo(float x)
{
    int32_t nearest = 0;
    float best = std::fabs(LaneCenterX(0) - x);
    for (int32_t lane = 1; lane < LaneCount; ++lane) {
        const float distance = std::fabs(LaneCenterX(lane) - x);
        if (distance < best) {
            best = distance;
            nearest = lane;
        }
    }
    LaneOrder order{};
    size_t count = 0;
    order[count++] = nearest;
    // Works outward, lower lane first: from lane 2 the order is 2, 1, 3, 0, 4, 5, 6, 7, 8. Each
    // lane enters once, so the array fills exactly.
    for (int32_t step = 1; count < order.size(); ++step) {
        if (nearest - step >= 0) {
            order[count++] = nearest - step;
        }
        if (nearest + step < LaneCount) {
            order[count++] = nearest + step;
        }
    }
    return order;
}

// A negative x asks for a random lane and a negative y for the usual entry height; the two are
// independent.
void SpawnItem(Game& game, float x, float y)
{
    Pickup item;
    const float entryY = y >= 0.0f ? y : ItemEntryY;

    const std::array<float, 4> w = ItemWeights(game);
    const float total = w[0] + w[1] + w[2] + w[3];
    const int32_t type = ChooseItemType(game, RandomUniform(game.rng) * total);

    LaneOrder order;
    if (x >= 0.0f) {
        order = LanesNearestTo(x);
    } else {
        ShuffledLaneOrder(order, game.rng);
    }
    for (const int32_t lane : order) {
        const float laneX = LaneCenterX(lane);
        if (IsSpawnPointFree(game, laneX, entryY, ItemRadius)) {
            item.X = laneX;
            item.Y = entryY;
            item.Speed = StageValue(game.Stage) * 5.0f + 82.0f;
            item.Radius = ItemRadius;
            item.Lane = lane;
            item.Type = type;
            game.Items.push_back(item);
            return;
        }
    }
}

// The order counts: each spawn checks for room against what the ones before it added, and all
// share game.rng.
void UpdateSpawning(Game& game, float scaledDt)
{
    // A timer that is not above 0 (a broken value included) spawns and starts anew.
    game.SpawnTimer -= scaledDt;
    if (!(game.SpawnTimer > 0.0f)) {
        SpawnEnemy(game);
    }
    game.ItemSpawnTimer -= scaledDt;
    if (!(game.ItemSpawnTimer > 0.0f)) {
        SpawnItem(game, -1.0f, -1.0f);
        // Restarted here and not in SpawnItem, so an item spawned at a given position leaves this
        // timer alone.
        game.ItemSpawnTimer = RandomUniform(game.rng, NextItemMinSeconds, NextItemMaxSeconds);
    }
    game.ObstacleSpawnTimer -= scaledDt;
    if (!(game.ObstacleSpawnTimer > 0.0f)) {
        SpawnObstacle(game);
    }
}
