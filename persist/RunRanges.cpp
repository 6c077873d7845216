/*
 * Clamps the records of a loaded run to limits worked out from the constants and kind tables that
 * play uses. There is one KeepInPlayRange overload per record type, so the loader's templates can
 * call the same name for each list. Limits that span several kinds are computed at compile time,
 * so a change to a kind moves them along. Where one field bounds another, the bounding field is
 * clamped first.
 */
#include "persist/RunRanges.h"

#include <algorithm>
#include <cstdint>

#include "app/LogicalCanvas.h"
#include "game/EntityKinds.h"
#include "game/Road.h"
#include "game/Run.h"

namespace {

int32_t ClampLane(int32_t lane)
{
    return std::clamp(lane, 0, LaneCount - 1);
}

// An enemy's pauses: the first after its spawn, or a kind's pause plus the spread (the stage only
// shortens a volley pause).
constexpr float LongestLanePauseSeconds =
    std::max({SpawnLanePauseMaxSeconds, LightEnemy.lanePauseSeconds + LanePauseSpreadSeconds,
              HeavyEnemy.lanePauseSeconds + LanePauseSpreadSeconds});
constexpr float LongestVolleyPauseSeconds =
    std::max({SpawnVolleyPauseMaxSeconds, LightEnemy.volleyPauseSeconds + VolleyPauseSpreadSeconds,
              HeavyEnemy.volleyPauseSeconds + VolleyPauseSpreadSeconds});

struct IntRange {
    int32_t low;
    int32_t high;
};

// The field is chosen by member pointer, so one function serves both hp and score. It starts from
// the first kind, so the table needs at least one entry.
constexpr IntRange ObstacleField(int32_t ObstacleKind::*field)
{
    IntRange range{ObstacleKinds[0].*field, ObstacleKinds[0].*field};
    for (const ObstacleKind& kind : ObstacleKinds) {
        range.low = std::min(range.low, kind.*field);
        range.high = std::max(range.high, kind.*field);
    }
    return range;
}

} // namespace

void KeepInPlayRange(EnemyBullet& bullet)
{
    // Both ends are worked out with min and max, so it does not matter which kind hits harder.
    bullet.Damage = std::clamp(bullet.Damage, std::min(LightEnemy.shotDamage, HeavyEnemy.shotDamage),
                               std::max(LightEnemy.shotDamage, HeavyEnemy.shotDamage));
}

void KeepInPlayRange(Enemy& enemy)
{
    // Hits left: a living enemy has at least one, and no kind spawns with more than a heavy one.
    enemy.Hp = std::clamp(enemy.Hp, LightEnemy.hp, HeavyEnemy.hp);
    // std::clamp needs its low end no higher than its high end, so this line and the one for Hp
    // rely on the light kind not exceeding the heavy one.
    enemy.Score = std::clamp(enemy.Score, LightEnemy.score, HeavyEnemy.score);
    enemy.Lane = ClampLane(enemy.Lane);
    enemy.HitFlash = TimerUpTo(enemy.HitFlash, HitFlashSeconds);
    enemy.AiTimer = TimerUpTo(enemy.AiTimer, LongestLanePauseSeconds);
    enemy.FireCooldown = TimerUpTo(enemy.FireCooldown, LongestVolleyPauseSeconds);
}

void KeepInPlayRange(Obstacle& obstacle)
{
    constexpr IntRange hp = ObstacleField(&ObstacleKind::hp);
    constexpr IntRange score = ObstacleField(&ObstacleKind::score);
    // The low end is 1 and not the weakest kind's hp, because an obstacle that was hit may have
    // less left than any kind starts with.
    obstacle.Hp = std::clamp(obstacle.Hp, 1, hp.high);
    obstacle.Score = std::clamp(obstacle.Score, score.low, score.high);
    // Relies on the barrier having the lowest type number and the rock the highest.
    obstacle.Type = std::clamp(obstacle.Type, int32_t(ObstacleBarrier), int32_t(ObstacleRock));
    obstacle.Lane = ClampLane(obstacle.Lane);
    obstacle.HitFlash = TimerUpTo(obstacle.HitFlash, HitFlashSeconds);
}

void KeepInPlayRange(Pickup& item)
{
    item.Type = std::clamp(item.Type, int32_t(ItemFirstAidKit), int32_t(ItemDualWeapon));
    item.Lane = ClampLane(item.Lane);
}

void KeepInPlayRange(Explosion& explosion)
{
    // Life goes first because the clamped value is the limit for Age.
    explosion.Life = TimerUpTo(explosion.Life, LongestExplosionSeconds);
    explosion.Age = TimerUpTo(explosion.Age, explosion.Life);
}

void KeepInPlayRange(PlayerState& player)
{
    // MaxHp goes first because it bounds Hp: a loaded MaxHp of 0 with Hp 5 becomes 1 and 1.
    player.MaxHp = std::clamp(player.MaxHp, 1, PlayerMaxHp);
    player.Hp = std::clamp(player.Hp, 0, player.MaxHp);
    player.Stocks = std::clamp(player.Stocks, 0, StocksMax);
    player.FireCooldown = TimerUpTo(player.FireCooldown, PlayerFireCooldownSeconds);
    player.Y = std::clamp(player.Y, 0.0f, float(LogicalHeight));
}
