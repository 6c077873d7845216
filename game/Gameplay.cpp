/*
 * Advances a run by one frame: scrolling and timers, player input, spawning, movement, collisions,
 * pickups, ammunition and stage changes, in that order. The state lives in the Game record, which
 * the steps share and alter in place; the frame's scroll speed is worked out first and handed to
 * the steps that need it. Shots, enemies and obstacles move before their contacts are tested, and
 * the tests erase by index from the lists they walk. While the player is dying, a short path
 * replaces all of this until the game-over screen is set.
 */
#include "game/Gameplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/Game.h"
#include "audio/SfxQueue.h"
#include "game/EntityKinds.h"
#include "game/Random.h"
#include "game/Road.h"
#include "game/Run.h"
#include "game/Spawning.h"
#include "persist/SaveRequests.h"

namespace {

constexpr float ScrollEaseRate = 5.5f;
constexpr float BaseScrollSpeed = 120.0f;
constexpr float StageTransitionPixels = 720.0f;
constexpr float PlayerShotCost = 3.0f;
constexpr float DualShotCost = 4.5f;
constexpr float PlayerShotSpeed = 430.0f;
constexpr float PlayerShotRadius = 2.0f;
constexpr float PlayerShotLeaveY = -20.0f;
constexpr float AmmoRegenPerSecond = 26.0f;
constexpr int32_t BombBonusBase = 25;
constexpr float DropChance = 0.08f;
constexpr int32_t RamDamage = 34;
constexpr float EnemyLeaveY = 745.0f;
constexpr float EnemyShotLeaveY = 740.0f;
constexpr float ObstacleLeaveY = 748.0f;
constexpr float ItemLeaveY = 744.0f;
constexpr int32_t FullStockPointsBase = 300;
constexpr float EnemyFireMinY = 14.0f;
constexpr float EnemyFireMaxY = 650.0f;
constexpr float EnemyGap = 8.0f;
constexpr int32_t StocksPerStages = 5;
constexpr float SaveEverySeconds = 0.8f;

// Scroll speed of this frame and its share of the base speed.
struct Scroll {
    float speed;      // px/s
    float speedShare; // speed / BaseScrollSpeed
};

// Stops at exactly 0, so callers can test for a finished timer with <= 0. A timer that is not a
// number also becomes 0, because the comparison is then false.
float CountDown(float t, float dt)
{
    const float left = t - dt;
    return left > 0.0f ? left : 0.0f;
}

// Adds at most the room left below the largest int64_t, so the score sticks there instead of
// overflowing. A negative score counts as 0 when the room is worked out, since subtracting it
// would itself overflow.
void AddPoints(Game& game, int32_t base)
{
    const int64_t points = StagePoints(base, game.Stage);
    const int64_t room = std::numeric_limits<int64_t>::max() - std::max<int64_t>(game.Score, 0);
    game.Score += std::min(points, room);
}

// Shortens the pause between volleys by 2.5% per stage, down to 88%: a StageValue of 5 gives 0.9,
// while 6 would give 0.875 and is held at 0.88.
float StageFireFactor(const Game& game) { return std::clamp(1.0f - 0.025f * (StageValue(game.Stage) - 1.0f), 0.88f, 1.0f); }

// Distance an obstacle moves down in this frame, at least 4 px/s faster than the road. At scroll
// speed 120 an obstacle of speed 120 moves at 124 px/s. The enemy step uses the same function to
// foresee where obstacles will be.
float ObstacleStep(const Obstacle& o, Scroll scroll, float dt) { return std::max(scroll.speed + 4.0f, o.Speed * scroll.speedShare) * dt; }

int32_t ObstacleContactDamage(int32_t type)
{
    switch (type) {
    case ObstacleBarrier:
        return 24;
    case ObstacleRock:
        return 22;
    // Logs, and any type outside the enumeration.
    default:
        return 18;
    }
}

// Lets the explosions play on while the death timer runs. When it ends, the run is closed and the
// high score raised before the save is requested, so that both are part of what gets saved.
void UpdateDying(Game& game, float dt)
{
    game.deathTimer = CountDown(game.deathTimer, dt);
    AgeExplosions(game, dt);
    if (game.deathTimer <= 0.0f) {
        game.playerDying = false;
        game.screenState = ScreenGameOver;
        game.HasRunState = false;
        game.HighScore = std::max(game.HighScore, game.Score);
        RequestSave(game, 0.0f);
    }
}

Scroll UpdateScrollAndTimers(Game& game, float dt)
{
    const float target = StageScrollSpeed(game.Stage);
    // Closes a share of the gap that depends on elapsed time, not on the number of frames: two
    // steps of half the length end at the same speed as one. A step of 0.1 s closes about 42%, and
    // a step of 0 changes nothing.
    game.CurrentScrollSpeed += (target - game.CurrentScrollSpeed) * (1.0f - std::exp(-ScrollEaseRate * dt));
    const Scroll scroll{game.CurrentScrollSpeed, game.CurrentScrollSpeed / BaseScrollSpeed};

    game.RoadScroll += scroll.speed * dt;
    // Goes from 0 to 1 over 720 px of scrolling, which takes 6 s at 120 px/s.
    game.StageTransition = std::min(1.0f, game.StageTransition + scroll.speed * dt / StageTransitionPixels);
    game.GameTime += dt;

    // The timers run down before input is handled, so a cooldown that ends in this frame already
    // allows a shot or lane change in it.
    game.Player.FireCooldown = CountDown(game.Player.FireCooldown, dt);
    game.InvulnerabilityTimer = CountDown(game.InvulnerabilityTimer, dt);
    game.LaneMoveCooldown = CountDown(game.LaneMoveCooldown, dt);
    game.AmmoRegenPause = CountDown(game.AmmoRegenPause, dt);
    game.InvincibilityPowerTimer = CountDown(game.InvincibilityPowerTimer, dt);
    game.DualWeaponPowerTimer = CountDown(game.DualWeaponPowerTimer, dt);
    game.ReadyBanner = CountDown(game.ReadyBanner, dt);

    if (game.SpecialActive) {
        game.SpecialTimer -= dt;
        // Written as a negation so that a timer that is not a number ends the shock wave too,
        // instead of blocking bombs for good.
        if (!(game.SpecialTimer > 0.0f)) {
            game.SpecialActive = false;
            game.SpecialTimer = 0.0f;
        }
    }
    return scroll;
}

void MovePlayerLane(Game& game, const GameplayInput& input)
{
    // Both directions held together cancel out, just like neither.
    if (input.left == input.right || game.LaneMoveCooldown > 0.0f) {
        return;
    }
    game.PlayerLane = std::clamp(game.PlayerLane + (input.left ? -1 : 1), 0, LaneCount - 1);
    game.Player.X = LaneCenterX(game.PlayerLane);
    // Also at the road's edge, so a held direction keeps its rhythm.
    game.LaneMoveCooldown = LaneMoveCooldownSeconds;
}

void FirePlayerShots(Game& game, const GameplayInput& input)
{
    const bool dual = game.DualWeaponPowerTimer > 0.0f;
    const float cost = dual ? DualShotCost : PlayerShotCost;
    // The meter must cover the whole cost: at 4.0 a single shot still fires but a dual one does
    // not. The negated test also refuses a meter that is not a number.
    if (!input.fire || game.Player.FireCooldown > 0.0f || !(game.AmmoMeter >= cost)) {
        return;
    }
    const PlayerState& player = game.Player;
    const float y = player.Y - 14.0f;
    if (dual) {
        game.Bullets.push_back(PlayerBullet{player.X - 6.0f, y, PlayerShotSpeed, PlayerShotRadius});
        game.Bullets.push_back(PlayerBullet{player.X + 6.0f, y, PlayerShotSpeed, PlayerShotRadius});
    } else {
        game.Bullets.push_back(PlayerBullet{player.X, y, PlayerShotSpeed, PlayerShotRadius});
    }
    game.Player.FireCooldown = PlayerFireCooldownSeconds;
    game.AmmoRegenPause = AmmoRegenPauseSeconds;
    game.AmmoMeter -= cost;
    QueueSfx(game, PlayerFire);
}

void DropBomb(Game& game, const GameplayInput& input)
{
    // While a shock wave is active a further press costs no bomb.
    if (!input.bomb || game.Bombs <= 0 || game.SpecialActive) {
        return;
    }
    game.Bombs -= 1;
    game.SpecialActive = true;
    game.SpecialTimer = ShockWaveSeconds;
    // Counted here because both lists are empty by the time the bonus is paid.
    const size_t cleared = game.Enemies.size() + game.Obstacles.size();
    for (const Enemy& e : game.Enemies) {
        AddPoints(game, e.Score);
        AddExplosion(game, e.X, e.Y, BombEnemyExplosion);
    }
    game.Enemies.clear();
    for (const Obstacle& o : game.Obstacles) {
        AddPoints(game, o.Score);
        AddExplosion(game, o.X, o.Y, BombObstacleExplosion);
    }
    game.Obstacles.clear();
    game.EnemyBullets.clear();
    // Each cleared thing earns its own rounded bonus.
    for (size_t i = 0; i < cleared; ++i) {
        AddPoints(game, BombBonusBase);
    }
    AddExplosion(game, game.Player.X, game.Player.Y, BombShockWaveExplosion);
    QueueSfx(game, PlayerBomb);
}

void MovePlayerShots(Game& game, float dt)
{
    for (PlayerBullet& b : game.Bullets) {
        b.Y -= b.Speed * dt;
    }
    std::erase_if(game.Bullets, [](const PlayerBullet& b) { return b.Y < PlayerShotLeaveY; });
}

// Tells whether the enemy would touch an obstacle in that lane, or come too close to another enemy
// there. Obstacles are tested where they will stand after this frame's move, which happens after
// the enemies'. Two enemies of radius 8 need 8 + 8 + 8 = 24 px between their centres; exactly 24
// is enough.
bool LaneChangeBlocked(const Game& game, const std::vector<EnemySnapshot>& snapshot, size_t index, int32_t lane,
                       Scroll scroll, float dt)
{
    const Enemy& e = game.Enemies[index];
    const float x = LaneCenterX(lane);
    for (const Obstacle& o : game.Obstacles) {
        if (CircleHitsRect(x, e.Y, e.Radius, o.X, o.Y + ObstacleStep(o, scroll, dt), o.Width, o.Height)) {
            return true;
        }
    }
    for (size_t j = 0; j < snapshot.size(); ++j) {
        if (j != index && snapshot[j].lane == lane &&
            std::fabs(snapshot[j].y - e.Y) < snapshot[j].radius + e.Radius + EnemyGap) {
            return true;
        }
    }
    return false;
}

void DecideEnemyLane(Game& game, const std::vector<EnemySnapshot>& snapshot, size_t index, Scroll scroll, float dt)
{
    // One draw splits three ways: 62% step towards the player's lane, 25% step in a random
    // direction, and 13% stay.
    const float u = RandomUniform(game.rng);
    const int32_t lane = game.Enemies[index].Lane;
    int32_t step = 0;
    if (u < 0.62f) {
        // The difference of the two comparisons is -1, 0 or 1: with the player in lane 2 and the
        // enemy in lane 5 it is 0 - 1 = -1.
        step = (game.PlayerLane > lane) - (game.PlayerLane < lane);
    } else if (u < 0.87f) {
        step = RandomDirection(game.rng);
    }
    // At the road's edge an outward step is clamped back to the present lane and so counts as
    // staying.
    const int32_t target = std::clamp(lane + step, 0, LaneCount - 1);
    if (target != lane && !LaneChangeBlocked(game, snapshot, index, target, scroll, dt)) {
        game.Enemies[index].Lane = target;
    }
    Enemy& e = game.Enemies[index];
    // The pause starts anew even when the move was blocked, so a hemmed-in enemy does not try
    // again every frame. A light enemy with a draw of 0.5 waits 0.16 + 0.28 = 0.44 s.
    e.AiTimer = RandomUniform(game.rng) * LanePauseSpreadSeconds + EnemyKindOf(e).lanePauseSeconds;
}

void DriveEnemy(Game& game, const std::vector<EnemySnapshot>& snapshot, size_t index, Scroll scroll, float dt)
{
    Enemy& e = game.Enemies[index];
    // The place the enemy would reach on a free road; the loops below can only pull it back.
    float candidate = e.Y + std::max(scroll.speed + 6.0f, e.Speed * scroll.speedShare) * dt;
    for (const Obstacle& o : game.Obstacles) {
        const float oy = o.Y + ObstacleStep(o, scroll, dt);
        // Y grows downwards, so this compares the enemy's top edge with the obstacle's bottom
        // edge.
        if (e.Y - e.Radius >= oy + o.Height / 2.0f) {
            continue; // already past it
        }
        if (CircleHitsRect(e.X, candidate, e.Radius, o.X, oy, o.Width, o.Height)) {
            // Halts with the enemy's lower edge on the obstacle's upper one: for an obstacle at
            // 300 of height 14 and a radius of 8, at 300 - 7 - 8 = 285.
            candidate = std::min(candidate, oy - o.Height / 2.0f - e.Radius);
        }
    }
    for (size_t j = 0; j < snapshot.size(); ++j) {
        // Uses the lane just decided on, but the others' positions from the start of the step.
        // Enemies at the same height do not hold each other back.
        if (j != index && snapshot[j].lane == e.Lane && snapshot[j].y > e.Y) {
            candidate = std::min(candidate, snapshot[j].y - (e.Radius + snapshot[j].radius + EnemyGap));
        }
    }
    // Stops behind what is ahead, never backs up.
    e.Y = std::max(e.Y, candidate);
}

void FireEnemyShots(Game& game, size_t index)
{
    const Enemy e = game.Enemies[index];
    // Outside the height band the cooldown stays at 0 once it has run out, so a waiting enemy
    // fires in the first frame it is inside.
    if (e.FireCooldown > 0.0f || !(e.Y > EnemyFireMinY && e.Y < EnemyFireMaxY)) {
        return;
    }
    const float speed = StageValue(game.Stage) * 6.0f + 170.0f;
    const EnemyKind& kind = EnemyKindOf(e);
    if (&kind == &HeavyEnemy) {
        game.EnemyBullets.push_back(EnemyBullet{e.X - 4.0f, e.Y + 11.0f, speed, kind.shotRadius, kind.shotDamage});
        game.EnemyBullets.push_back(EnemyBullet{e.X + 4.0f, e.Y + 11.0f, speed, kind.shotRadius, kind.shotDamage});
    } else {
        game.EnemyBullets.push_back(EnemyBullet{e.X, e.Y + 11.0f, speed, kind.shotRadius, kind.shotDamage});
    }
    // One pause covers the whole volley, whether one shot or two. A light enemy with a draw of 0.5
    // and a stage factor of 1 waits 0.275 + 1.18 = 1.455 s.
    game.Enemies[index].FireCooldown =
        (RandomUniform(game.rng) * VolleyPauseSpreadSeconds + kind.volleyPauseSeconds) * StageFireFactor(game);
}

void UpdateEnemies(Game& game, Scroll scroll, float dt)
{
    // Kept in the Game record, so that its room is reused from frame to frame.
    std::vector<EnemySnapshot>& snapshot = game.enemySnapshot;
    // Taken in full before any enemy moves, so that none reacts to a neighbour that has already
    // moved in this frame. The entries keep the order of game.Enemies, as the index is used for
    // both.
    snapshot.clear();
    for (const Enemy& e : game.Enemies) {
        snapshot.push_back(EnemySnapshot{e.Lane, e.Y, e.Radius});
    }
    for (size_t i = 0; i < game.Enemies.size(); ++i) {
        Enemy& e = game.Enemies[i];
        e.HitFlash = CountDown(e.HitFlash, dt);
        e.AiTimer = CountDown(e.AiTimer, dt);
        e.FireCooldown = CountDown(e.FireCooldown, dt);
        if (e.AiTimer <= 0.0f) {
            DecideEnemyLane(game, snapshot, i, scroll, dt);
        }
        // X must follow a new lane before DriveEnemy, which tests it against the obstacles ahead.
        game.Enemies[i].X = LaneCenterX(game.Enemies[i].Lane);
        DriveEnemy(game, snapshot, i, scroll, dt);
        FireEnemyShots(game, i);
    }
}

// Must run after UpdateEnemies, which adds ObstacleStep to the old positions itself; obstacles
// moved earlier would be counted a step too far ahead.
void MoveObstaclesAndEnemyShots(Game& game, Scroll scroll, float dt)
{
    for (Obstacle& o : game.Obstacles) {
        o.HitFlash = CountDown(o.HitFlash, dt);
        o.X = LaneCenterX(o.Lane);
        o.Y += ObstacleStep(o, scroll, dt);
    }
    for (EnemyBullet& b : game.EnemyBullets) {
        // Enemy shots gain 12% of the scroll speed: at 120 px/s that is 14.4 px/s on top of their
        // own.
        b.Y += (scroll.speed * 0.12f + b.Speed) * dt;
    }
}

bool ShotHitsObstacle(Game& game, const PlayerBullet& shot)
{
    // The first obstacle touched, in list order, takes the hit and uses up the shot.
    for (size_t i = 0; i < game.Obstacles.size(); ++i) {
        Obstacle& o = game.Obstacles[i];
        if (!CircleHitsRect(shot.X, shot.Y, shot.Radius, o.X, o.Y, o.Width, o.Height)) {
            continue;
        }
        o.Hp -= 1;
        o.HitFlash = HitFlashSeconds;
        const Obstacle hit = o;
        AddExplosion(game, shot.X, shot.Y, ShotHitsObstacleExplosion);
        if (hit.Hp <= 0) {
            AddPoints(game, hit.Score);
            AddExplosion(game, hit.X, hit.Y, ObstacleDestroyedExplosion);
            QueueSfx(game, ObstacleDown);
            game.Obstacles.erase(game.Obstacles.begin() + std::ptrdiff_t(i));
        }
        return true;
    }
    return false;
}

bool ShotHitsEnemy(Game& game, const PlayerBullet& shot)
{
    for (size_t i = 0; i < game.Enemies.size(); ++i) {
        Enemy& e = game.Enemies[i];
        if (!CirclesTouch(shot.X, shot.Y, shot.Radius, e.X, e.Y, e.Radius)) {
            continue;
        }
        e.Hp -= 1;
        e.HitFlash = HitFlashSeconds;
        // A copy, because after the erase below e would no longer refer to this enemy, while the
        // drop still needs its position.
        const Enemy hit = e;
        AddExplosion(game, shot.X, shot.Y, ShotHitsEnemyExplosion);
        if (hit.Hp <= 0) {
            AddPoints(game, hit.Score);
            AddExplosion(game, hit.X, hit.Y, EnemyDestroyedExplosion);
            QueueSfx(game, EnemyDown);
            game.Enemies.erase(game.Enemies.begin() + std::ptrdiff_t(i));
            // Drawn only for an enemy destroyed by a shot; ramming and bombs do not reach this
            // roll.
            if (RandomUniform(game.rng) < DropChance) {
                SpawnItem(game, hit.X, hit.Y);
            }
        }
        return true;
    }
    return false;
}

void ResolvePlayerShots(Game& game)
{
    size_t i = 0;
    while (i < game.Bullets.size()) {
        const PlayerBullet shot = game.Bullets[i];
        // Obstacles shield what lies behind them.
        const bool hit = ShotHitsObstacle(game, shot) || ShotHitsEnemy(game, shot);
        // After an erase the next shot has moved to index i, so i advances only when the shot
        // stays.
        if (hit) {
            game.Bullets.erase(game.Bullets.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// DamagePlayer can respawn the player elsewhere or empty the shot lists, so every walk re-reads both.
void ResolvePlayerContacts(Game& game)
{
    size_t i = 0;
    while (i < game.Enemies.size()) {
        const Enemy e = game.Enemies[i];
        const PlayerState& p = game.Player;
        if (CirclesTouch(p.X, p.Y, p.Radius, e.X, e.Y, e.Radius)) {
            AddExplosion(game, e.X, e.Y, EnemyRamExplosion);
            game.Enemies.erase(game.Enemies.begin() + std::ptrdiff_t(i));
            DamagePlayer(game, RamDamage);
        } else if (e.Y > EnemyLeaveY) {
            game.Enemies.erase(game.Enemies.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    i = 0;
    while (i < game.EnemyBullets.size()) {
        const EnemyBullet b = game.EnemyBullets[i];
        const PlayerState& p = game.Player;
        if (CirclesTouch(p.X, p.Y, p.Radius, b.X, b.Y, b.Radius)) {
            // Erased before the damage is dealt: DamagePlayer may empty this list, and an erase at
            // i would then lie past its end.
            game.EnemyBullets.erase(game.EnemyBullets.begin() + std::ptrdiff_t(i));
            AddExplosion(game, b.X, b.Y, EnemyShotHitsPlayerExplosion);
            DamagePlayer(game, b.Damage);
        } else if (b.Y > EnemyShotLeaveY) {
            game.EnemyBullets.erase(game.EnemyBullets.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    i = 0;
    while (i < game.Obstacles.size()) {
        const Obstacle o = game.Obstacles[i];
        const PlayerState& p = game.Player;
        if (CircleHitsRect(p.X, p.Y, p.Radius, o.X, o.Y, o.Width, o.Height)) {
            AddExplosion(game, o.X, o.Y, PlayerHitsObstacleExplosion);
            // Contact removes the obstacle whatever hits it has left, and earns no points here.
            game.Obstacles.erase(game.Obstacles.begin() + std::ptrdiff_t(i));
            DamagePlayer(game, ObstacleContactDamage(o.Type));
        } else if (o.Y > ObstacleLeaveY) {
            game.Obstacles.erase(game.Obstacles.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// A full stock turns the pickup into points.
void AddToStock(Game& game, int32_t& stock)
{
    if (HasStockRoom(stock)) {
        stock += 1;
    } else {
        AddPoints(game, FullStockPointsBase);
    }
}

void CollectItem(Game& game, int32_t type)
{
    switch (type) {
    case ItemFirstAidKit:
        AddToStock(game, game.FirstAidKits);
        break;
    case ItemBomb:
        AddToStock(game, game.Bombs);
        break;
    case ItemInvincibility:
        // A new pickup refills the time but does not add to it, and it does not shorten a longer
        // time still running.
        game.InvincibilityPowerTimer = std::max(InvincibilityPowerSeconds, game.InvincibilityPowerTimer);
        break;
    case ItemDualWeapon:
        game.DualWeaponPowerTimer = std::max(DualWeaponPowerSeconds, game.DualWeaponPowerTimer);
        break;
    default:
        break;
    }
}

void UpdateItems(Game& game, Scroll scroll, float dt)
{
    for (Pickup& item : game.Items) {
        // Taken from the lane in every frame, so whatever X held before is replaced ahead of the
        // contact test.
        item.X = LaneCenterX(item.Lane);
        item.Y += std::max(scroll.speed + 2.0f, item.Speed * scroll.speedShare) * dt;
    }
    size_t i = 0;
    while (i < game.Items.size()) {
        const Pickup item = game.Items[i];
        const PlayerState& p = game.Player;
        if (CirclesTouch(p.X, p.Y, p.Radius, item.X, item.Y, item.Radius)) {
            CollectItem(game, item.Type);
            game.Items.erase(game.Items.begin() + std::ptrdiff_t(i));
            QueueSfx(game, Item);
        } else if (item.Y > ItemLeaveY) {
            game.Items.erase(game.Items.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void RefillAmmo(Game& game, float dt)
{
    // Firing sets the pause earlier in the same frame, so the refill waits until it has run out.
    // The 3 units of a single shot then come back in about 0.12 s.
    if (game.AmmoRegenPause <= 0.0f) {
        game.AmmoMeter = std::min(AmmoMax, game.AmmoMeter + AmmoRegenPerSecond * dt);
    }
}

int32_t StageForTime(float gameTime)
{
    // Guard the conversion: a loaded time may be huge or not a number.
    const float whole = std::trunc(gameTime / StageSeconds);
    if (!(whole >= 0.0f)) {
        return 1;
    }
    // Floats just below 2^31 lie 128 apart, so this bound rounds to 2147483520 and the largest
    // value let through is 2147483392. Its conversion and the + 1 below both fit in int32_t.
    if (!(whole < float(std::numeric_limits<int32_t>::max() - 128))) {
        return std::numeric_limits<int32_t>::max() - 128;
    }
    return std::max(static_cast<int32_t>(whole) + 1, 1);
}

void UpdateStageClock(Game& game)
{
    // The stage is worked out from the time, not counted up, so one long frame can skip several
    // stages.
    const int32_t next = StageForTime(game.GameTime);
    const int32_t old = game.Stage;
    if (next == old) {
        return;
    }
    game.PreviousStage = old;
    game.Stage = next;
    game.StageTransition = 0.0f;
    // Kept before the draw below can replace the direction.
    game.PreviousWaterFlowDirection = game.WaterFlowDirection;

    if (next >= StocksPerStages) {
        // Counts the multiples of 5 passed since the old stage: 4 to 5 gives 1, 5 to 6 gives 0,
        // and 4 to 10 gives 2. It is negative when the stage falls far enough, hence the test for
        // more than 0.
        const int32_t gained = next / StocksPerStages - (old > StocksPerStages - 1 ? old / StocksPerStages : 0);
        if (gained > 0 && game.Player.Stocks <= StocksMax - 1) {
            game.Player.Stocks += std::min(StocksMax - game.Player.Stocks, gained);
        }
    }
    // A direction is drawn only on entering water from a stage without it, so neighbouring water
    // stages keep the same flow.
    if (IsWaterStage(next) && !IsWaterStage(old)) {
        game.WaterFlowDirection = RandomDirection(game.rng);
    }
}

void RecordProgress(Game& game)
{
    // A run whose last life is gone is not one to continue.
    game.HasRunState = !game.playerDying;
    game.HighScore = std::max(game.HighScore, game.Score);
    RequestSave(game, SaveEverySeconds);
}

} // namespace

void UpdateGameplay(Game& game, float dt, const GameplayInput& input)
{
    // A zero, negative, infinite or not-a-number step becomes 0: input and contacts are still
    // handled, but nothing moves and no timer runs down.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        dt = 0.0f;
    }
    if (game.playerDying) {
        UpdateDying(game, dt);
        return;
    }
    const Scroll scroll = UpdateScrollAndTimers(game, dt);
    MovePlayerLane(game, input);
    FirePlayerShots(game, input);
    DropBomb(game, input);
    // Spawning runs on time scaled by the scroll speed, so its pace follows the road covered: at
    // 180 px/s it runs 1.5 times as fast as at 120.
    UpdateSpawning(game, scroll.speedShare * dt);
    MovePlayerShots(game, dt);
    UpdateEnemies(game, scroll, dt);
    MoveObstaclesAndEnemyShots(game, scroll, dt);
    ResolvePlayerShots(game);
    ResolvePlayerContacts(game);
    UpdateItems(game, scroll, dt);
    AgeExplosions(game, dt);
    RefillAmmo(game, dt);
    UpdateStageClock(game);
    RecordProgress(game);
}
