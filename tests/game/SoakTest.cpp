/*
 * Drives UpdateGameplay through tens of thousands of frames with scripted input, and CheckRun
 * inspects the state after each one. A separate test gives no input at all and expects game over.
 * The generators here have fixed seeds, so a failing frame can be reached again. Checked frames
 * keep one order: refresh the invincibility power if the run is guarded, update, empty the sound
 * queue, check. Seeding comes before StartNewRun, which already draws from game.rng.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "GameTestSupport.h"
#include "game/Gameplay.h"
#include "game/Random.h"

namespace {

// Collects the first broken invariant of a frame, so a failure names the field.
struct Invariants {
    std::string failure;

    // Later failures are dropped, so the order of calls in CheckRun decides which name is
    // reported.
    void Check(bool ok, const char* what)
    {
        if (!ok && failure.empty()) {
            failure = what;
        }
    }
    void Finite(float v, const char* what) { Check(std::isfinite(v), what); }
    // Both ends are allowed: a timer may stand at 0 or at its full starting value. NaN and
    // infinity fail.
    void Timer(float v, float max, const char* what) { Check(std::isfinite(v) && v >= 0.0f && v <= max, what); }
};

// Limits of the test itself, meant to catch lists that keep growing because entities are not
// removed.
constexpr size_t MaxEnemies = 64;
constexpr size_t MaxObstacles = 64;
constexpr size_t MaxItems = 32;
constexpr size_t MaxBullets = 128;
constexpr size_t MaxEnemyBullets = 512;
constexpr size_t MaxExplosions = 512;

// Returns the name of the first broken rule, or an empty string if all hold. powerCap varies
// because guarded runs hold the invincibility timer at 60, while others may reach only 6.
std::string CheckRun(const Game& game, float powerCap)
{
    Invariants v;
    const PlayerState& p = game.Player;
    v.Check(p.Hp >= 0 && p.Hp <= p.MaxHp, "Player.Hp");
    v.Check(p.Stocks >= 0 && p.Stocks <= 5, "Player.Stocks");
    v.Timer(p.FireCooldown, 0.1f, "Player.FireCooldown");
    // X must be the very value LaneCenterX returns, so a lane change may not leave the player
    // between two lanes at the end of a frame.
    v.Check(p.X == LaneCenterX(game.PlayerLane), "Player.X");
    v.Finite(p.Y, "Player.Y");
    v.Check(game.PlayerLane >= 0 && game.PlayerLane <= 8, "PlayerLane");
    v.Check(game.Bombs >= 0 && game.Bombs <= 3, "Bombs");
    v.Check(game.FirstAidKits >= 0 && game.FirstAidKits <= 3, "FirstAidKits");
    v.Check(game.Stage >= 1 && game.PreviousStage >= 1, "Stage");
    v.Check(game.WaterFlowDirection == 1 || game.WaterFlowDirection == -1, "WaterFlowDirection");
    // HighScore has to rise in the same frame in which Score passes it.
    v.Check(game.Score >= 0 && game.HighScore >= game.Score, "Score");
    v.Finite(game.GameTime, "GameTime");
    v.Finite(game.RoadScroll, "RoadScroll");
    v.Check(std::isfinite(game.CurrentScrollSpeed) && game.CurrentScrollSpeed >= 100.0f &&
                game.CurrentScrollSpeed <= 166.0f,
            "CurrentScrollSpeed");
    v.Check(game.StageTransition >= 0.0f && game.StageTransition <= 1.0f, "StageTransition");
    v.Check(std::isfinite(game.AmmoMeter) && game.AmmoMeter >= 0.0f && game.AmmoMeter <= 100.0f, "AmmoMeter");
    v.Timer(game.SpawnTimer, 1.2f, "SpawnTimer");
    v.Timer(game.ItemSpawnTimer, 14.0f, "ItemSpawnTimer");
    v.Timer(game.ObstacleSpawnTimer, 1.35f * 3.04f, "ObstacleSpawnTimer");
    v.Timer(game.ReadyBanner, 2.0f, "ReadyBanner");
    v.Timer(game.InvulnerabilityTimer, 2.0f, "InvulnerabilityTimer");
    v.Timer(game.LaneMoveCooldown, 0.09f, "LaneMoveCooldown");
    v.Timer(game.AmmoRegenPause, 0.24f, "AmmoRegenPause");
    v.Timer(game.SpecialTimer, 0.65f, "SpecialTimer");
    v.Check(game.SpecialActive == (game.SpecialTimer > 0.0f), "SpecialActive");
    v.Timer(game.InvincibilityPowerTimer, powerCap, "InvincibilityPowerTimer");
    v.Timer(game.DualWeaponPowerTimer, 8.0f, "DualWeaponPowerTimer");
    v.Timer(game.deathTimer, 0.85f, "deathTimer");
    // Tied only while playing; on other screens the first part is true and the rule is skipped.
    v.Check(game.screenState != ScreenPlaying || game.HasRunState == !game.playerDying, "HasRunState");
    v.Check(!game.playerDying || game.Player.Hp == 0, "dying with health");
    v.Check(game.sfxQueueCount <= 64, "sfxQueueCount");

    v.Check(game.Enemies.size() <= MaxEnemies, "Enemies bounded");
    v.Check(game.Obstacles.size() <= MaxObstacles, "Obstacles bounded");
    v.Check(game.Items.size() <= MaxItems, "Items bounded");
    v.Check(game.Bullets.size() <= MaxBullets, "Bullets bounded");
    v.Check(game.EnemyBullets.size() <= MaxEnemyBullets, "EnemyBullets bounded");
    v.Check(game.Explosions.size() <= MaxExplosions, "Explosions bounded");
    for (const Enemy& e : game.Enemies) {
        // LaneCenterX clamps its argument, so the lane range needs its own test: lane 12 with X
        // 770 would otherwise pass at width 1280.
        v.Check(e.Lane >= 0 && e.Lane <= 8 && e.X == LaneCenterX(e.Lane), "Enemy lane");
        v.Check(std::isfinite(e.Y) && e.Y >= -20.0f && e.Y <= 760.0f, "Enemy.Y");
        // An enemy at 0 health must be gone by the end of the frame.
        v.Check(e.Hp >= 1 && e.Hp <= 2, "Enemy.Hp");
        v.Timer(e.HitFlash, 0.12f, "Enemy.HitFlash");
        v.Timer(e.AiTimer, 0.6f, "Enemy.AiTimer");
        v.Timer(e.FireCooldown, 1.73f, "Enemy.FireCooldown");
        v.Finite(e.Speed, "Enemy.Speed");
    }
    for (const Obstacle& o : game.Obstacles) {
        v.Check(o.Lane >= 0 && o.Lane <= 8 && o.X == LaneCenterX(o.Lane), "Obstacle lane");
        v.Check(std::isfinite(o.Y) && o.Y >= -24.0f && o.Y <= 760.0f, "Obstacle.Y");
        v.Check(o.Hp >= 1 && o.Hp <= 4, "Obstacle.Hp");
        v.Timer(o.HitFlash, 0.12f, "Obstacle.HitFlash");
    }
    for (const Pickup& i : game.Items) {
        v.Check(i.Lane >= 0 && i.Lane <= 8 && i.X == LaneCenterX(i.Lane), "Pickup lane");
        v.Check(std::isfinite(i.Y) && i.Y <= 760.0f, "Pickup.Y");
        v.Check(i.Type >= 0 && i.Type <= 3, "Pickup.Type");
    }
    for (const PlayerBullet& b : game.Bullets) {
        v.Check(std::isfinite(b.X) && std::isfinite(b.Y) && b.Y >= -20.0f && b.Y <= 720.0f, "Bullet");
    }
    for (const EnemyBullet& b : game.EnemyBullets) {
        v.Check(std::isfinite(b.X) && std::isfinite(b.Y) && b.Y <= 760.0f, "EnemyBullet");
    }
    for (const Explosion& e : game.Explosions) {
        // Age equal to Life already counts as over, so such an explosion must have been removed.
        v.Check(std::isfinite(e.X) && std::isfinite(e.Y) && e.Age >= 0.0f && e.Age < e.Life, "Explosion");
    }
    return v.failure;
}

// Held controls that change now and then, as a player's would.
struct ScriptedPlayer {
    std::mt19937 rng;
    GameplayInput held;

    // Draws one number per call and changes the controls only when its low three bits are zero,
    // about one frame in eight. Separate bits then set left and right half the time, fire three
    // times in four and bomb one time in sixteen. For example, 0x150 gives left, fire and bomb but
    // not right.
    GameplayInput Next()
    {
        const uint32_t bits = static_cast<uint32_t>(rng());
        if ((bits & 7u) == 0u) {
            held.left = (bits & 0x10u) != 0;
            held.right = (bits & 0x20u) != 0;
            held.fire = (bits & 0xC0u) != 0;
            held.bomb = (bits & 0xF00u) == 0x100u;
        }
        return held;
    }
};

// Picks 0 to 4 index the table and the remaining one draws a length up to 0.033. The 0.0 entry
// gives frames in which no time passes, and the invariants must hold there too.
float NextStep(std::mt19937& rng)
{
    const float steps[] = {0.0f, 1.0f / 240.0f, 1.0f / 144.0f, 1.0f / 60.0f, 0.033f};
    const uint32_t pick = RandomBelow(rng, 6);
    return pick < 5 ? steps[pick] : RandomUniform(rng, 0.0f, 0.033f);
}

struct SoakCase {
    uint32_t seed;
    int32_t startStage; // runs begin as if loaded at this stage
    bool guarded;       // keeps the invincibility power running so the run lives long
};

class SoakTest : public testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, LongSeededPlayKeepsEveryInvariant)
{
    const SoakCase c = GetParam();
    LogicalWidthScope width;
    Game game;
    game.rng.seed(c.seed);
    // Input and step lengths have their own generators, so they do not shift when the game draws
    // more or fewer numbers. Seed 1 gives 32 and 20.
    ScriptedPlayer player{std::mt19937(c.seed * 31u + 1u), {}};
    std::mt19937 steps(c.seed * 17u + 3u);
    int32_t highestStage = 0;
    int runs = 0;
    int64_t lastScore = 0;
    // Steps average about 13 ms, so 40000 frames cover roughly 515 seconds, or nearly 20 stages of
    // 26 seconds.
    for (int frame = 0; frame < 40000; ++frame) {
        if (frame == 0 || game.screenState == ScreenGameOver) {
            StartNewRun(game);
            // The stage follows the clock, so stage 30 means 29 * 26 = 754 seconds. This has to
            // come after StartNewRun, which puts the run at stage 1.
            game.GameTime = float(c.startStage - 1) * 26.0f;
            ++runs;
            // A new run scores from 0 again, which would otherwise trip the check that Score does
            // not fall.
            lastScore = 0;
        }
        if (c.guarded) {
            // Written before each update, so the power cannot run out: a step is at most 0.033.
            game.InvincibilityPowerTimer = 60.0f;
        }
        UpdateGameplay(game, NextStep(steps), player.Next());
        game.sfxQueueCount = 0; // the audio side empties the queue every frame
        highestStage = std::max(highestStage, game.Stage);
        ASSERT_GE(game.Score, lastScore) << "frame " << frame;
        lastScore = game.Score;
        const std::string failure = CheckRun(game, c.guarded ? 60.0f : 6.0f);
        ASSERT_TRUE(failure.empty()) << failure << " at frame " << frame << ", stage " << game.Stage;
    }
    EXPECT_GE(highestStage, c.startStage);
    RecordProperty("runs", runs);
    RecordProperty("highestStage", highestStage);
}

INSTANTIATE_TEST_SUITE_P(Table, SoakTest,
                         testing::Values(SoakCase{1, 1, false}, SoakCase{2, 1, true}, SoakCase{3, 30, false},
                                         SoakCase{4, 30, true}, SoakCase{5, 55, true}),
                         [](const testing::TestParamInfo<SoakCase>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Stage" +
                                    std::to_string(info.param.startStage) + (info.param.guarded ? "Guarded" : "");
                         });

TEST(Soak, GuardedRunReachesStageThirtyAndBeyond)
{
    LogicalWidthScope width;
    Game game;
    game.rng.seed(8);
    StartNewRun(game);
    ScriptedPlayer player{std::mt19937(80), {}};
    // 31 stages of 26 s at 1/30 s per frame.
    for (int frame = 0; frame < 31 * 26 * 30 + 30; ++frame) {
        game.InvincibilityPowerTimer = 60.0f;
        UpdateGameplay(game, 1.0f / 30.0f, player.Next());
        game.sfxQueueCount = 0;
        const std::string failure = CheckRun(game, 60.0f);
        ASSERT_TRUE(failure.empty()) << failure << " at frame " << frame;
    }
    EXPECT_GE(game.Stage, 31);
    // 5 is also the upper limit in CheckRun, so the run must have gained stocks up to that limit.
    EXPECT_EQ(game.Player.Stocks, 5);
}

class PassivePlayerTest : public testing::TestWithParam<uint32_t> {};

TEST_P(PassivePlayerTest, NeverMovingNorFiringEndsInGameOver)
{
    LogicalWidthScope width;
    Game game;
    game.rng.seed(GetParam());
    StartNewRun(game);
    int frame = 0;
    // 36000 frames at 60 per second. It ends the loop if the player survives, and the screen check
    // below then fails.
    constexpr int TenMinutes = 10 * 60 * 60;
    while (game.screenState == ScreenPlaying && frame < TenMinutes) {
        UpdateGameplay(game, 1.0f / 60.0f, GameplayInput{});
        game.sfxQueueCount = 0;
        ++frame;
    }
    EXPECT_EQ(game.screenState, ScreenGameOver) << "still alive after " << frame << " frames";
    EXPECT_FALSE(game.HasRunState);
    EXPECT_EQ(game.Player.Hp, 0);
    EXPECT_EQ(game.Player.Stocks, 0);
    RecordProperty("frames", frame);
}

// Each seed gives its own sequence of random draws, and the run must end the same way for all of
// them.
INSTANTIATE_TEST_SUITE_P(Seeds, PassivePlayerTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
