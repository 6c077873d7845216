/*
 * Checks gameplay frame by frame: a test arranges a quiet run, calls Step, which hands the time
 * step and held buttons to UpdateGameplay, and then reads the fields of Game. Many steps last zero
 * seconds, so timers, positions and ammunition keep exact values while shots, collisions, pickups
 * and stage changes still happen. Where chance matters, a test copies game.rng, repeats the
 * expected draws on the copy and compares the two generators, which catches an extra or a lost
 * draw. The stage follows from GameTime at 26 seconds each, so tests set the clock to choose a
 * stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/Gameplay.h"
#include "game/Random.h"
#include "game/Spawning.h"

namespace {

constexpr float Frame60 = 1.0f / 60.0f;

// The four values fill GameplayInput by position, so their order must match the order of its
// fields.
GameplayInput Held(bool left, bool right, bool fire, bool bomb) { return GameplayInput{left, right, fire, bomb}; }

// A quiet run started afresh for every test, and for every case of a table (Base = TestWithParam<Case>).
template <class Base = testing::Test>
class QuietRun : public Base {
protected:
    void SetUp() override { StartQuietRun(game); }
    void Step(float dt = Frame60, GameplayInput input = {}) { UpdateGameplay(game, dt, input); }

    // Declared before game, so the width is set before game is constructed and put back after game
    // is destroyed.
    LogicalWidthScope width;
    Game game;
};

using GameplayFrame = QuietRun<>;

template <class Case>
using QuietRunTable = QuietRun<testing::TestWithParam<Case>>;

// GoogleTest puts this name into the test's full name, so within a table each case needs its own
// name made of letters, digits or underscores.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The run on this stage, its clock `into` seconds past the stage's start.
void PutOnStage(Game& game, int32_t stage, float into = 1.0f)
{
    game.Stage = stage;
    game.GameTime = float(stage - 1) * 26.0f + into;
}

// Lane moves

struct LaneMoveCase {
    const char* name;
    int32_t startLane;
    GameplayInput input;
    int frames;
    // Zero-based frame numbers on which the lane must change; an empty list means it must not
    // change at all.
    std::vector<int> moveFrames;
    int32_t endLane;
};

class LaneMoveTest : public QuietRunTable<LaneMoveCase> {};

// The 0.09 s cooldown decides the rhythm: five frames are 0.083 s, still too short, and six are
// 0.1 s, so a held direction moves on frames 0, 6, 12 and so on.
TEST_P(LaneMoveTest, HeldDirectionAtSixtyFramesPerSecond)
{
    const LaneMoveCase& c = GetParam();
    game.PlayerLane = c.startLane;
    game.Player.X = LaneCenterX(c.startLane);
    game.InvincibilityPowerTimer = FarFutureSeconds;
    std::vector<int> moves;
    for (int frame = 0; frame < c.frames; ++frame) {
        const int32_t before = game.PlayerLane;
        Step(Frame60, c.input);
        if (game.PlayerLane != before) {
            moves.push_back(frame);
        }
        // The player jumps to the new lane's centre in the same frame; there is no sliding in
        // between.
        ASSERT_EQ(game.Player.X, LaneCenterX(game.PlayerLane));
    }
    EXPECT_EQ(moves, c.moveFrames);
    EXPECT_EQ(game.PlayerLane, c.endLane);
}

// In the first case eight moves lead from lane 0 to lane 8 on frame 42, and the remaining 17
// frames check that the player stops at the last lane.
INSTANTIATE_TEST_SUITE_P(
    Table, LaneMoveTest,
    testing::Values(LaneMoveCase{"RightEverySixthFrame", 0, Held(false, true, false, false), 60,
                                 {0, 6, 12, 18, 24, 30, 36, 42}, 8},
                    LaneMoveCase{"LeftFromCentre", 4, Held(true, false, false, false), 13, {0, 6, 12}, 1},
                    LaneMoveCase{"BothHeldMoveNothing", 4, Held(true, true, false, false), 20, {}, 4},
                    LaneMoveCase{"LeftAtLaneZeroStays", 0, Held(true, false, false, false), 20, {}, 0}),
    CaseName<LaneMoveCase>);

// A press against the edge leaves the lane alone but still counts as a move for the cooldown, so
// the full 0.09 s has to pass before a press in the other direction works.
TEST_F(GameplayFrame, MoveAtTheEdgeStillRestartsTheCooldown)
{
    game.PlayerLane = 0;
    Step(Frame60, Held(true, false, false, false));
    EXPECT_FLOAT_EQ(game.LaneMoveCooldown, 0.09f);
}

// Fire and ammunition

struct FireCase {
    const char* name;
    float ammo;
    bool dual;
    std::vector<float> shotOffsets;
};

class FireTest : public QuietRunTable<FireCase> {};

// A shot is fired when the meter holds at least its whole cost, 3 for a single and 4.5 for a dual
// shot; otherwise nothing changes, neither meter, cooldown, refill pause nor sound queue. The zero
// step keeps new bullets at their starting point and the timers at their starting values, so exact
// comparison works.
TEST_P(FireTest, NeedsTheFullCost)
{
    const FireCase& c = GetParam();
    game.AmmoMeter = c.ammo;
    game.DualWeaponPowerTimer = c.dual ? 5.0f : 0.0f;
    Step(0.0f, Held(false, false, true, false));
    ASSERT_EQ(game.Bullets.size(), c.shotOffsets.size());
    for (size_t i = 0; i < c.shotOffsets.size(); ++i) {
        EXPECT_EQ(game.Bullets[i].X, 640.0f + c.shotOffsets[i]);
        EXPECT_EQ(game.Bullets[i].Y, 656.0f);
        EXPECT_EQ(game.Bullets[i].Speed, 430.0f);
        EXPECT_EQ(game.Bullets[i].Radius, 2.0f);
    }
    const bool fired = !c.shotOffsets.empty();
    EXPECT_EQ(QueuedSfx(game), fired ? std::vector<SfxId>{PlayerFire} : std::vector<SfxId>{});
    // A dual shot is one purchase: both bullets together take 4.5 from the meter, and a single
    // sound is queued for the pair.
    EXPECT_FLOAT_EQ(game.AmmoMeter, fired ? c.ammo - (c.dual ? 4.5f : 3.0f) : c.ammo);
    EXPECT_EQ(game.Player.FireCooldown, fired ? 0.1f : 0.0f);
    EXPECT_EQ(game.AmmoRegenPause, fired ? 0.24f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, FireTest,
                         testing::Values(FireCase{"ExactlyThree", 3.0f, false, {0.0f}},
                                         FireCase{"JustBelowThree", 2.99f, false, {}},
                                         FireCase{"DualNeedsFourAndAHalf", 4.5f, true, {-6.0f, 6.0f}},
                                         FireCase{"DualJustBelow", 4.49f, true, {}},
                                         FireCase{"Full", 100.0f, false, {0.0f}}),
                         CaseName<FireCase>);

// Steps of 0.05 s make the 0.1 s cooldown last two frames, so the button is ignored on every odd
// frame.
TEST_F(GameplayFrame, HeldFireRepeatsAtTheCooldown)
{
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 10; ++frame) {
        const size_t before = game.Bullets.size();
        Step(0.05f, Held(false, false, true, false));
        if (game.Bullets.size() > before) {
            shotFrames.push_back(frame);
        }
    }
    // 0.1 s apart; the 0.24 s refill pause never runs out between shots.
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 2, 4, 6, 8}));
    // Five single shots cost 5 * 3 = 15, taken from the full meter of 100.
    EXPECT_FLOAT_EQ(game.AmmoMeter, 85.0f);
}

TEST_F(GameplayFrame, EmptyMeterRefillsAfterThePause)
{
    game.AmmoMeter = 3.0f;
    Step(0.01f, Held(false, false, true, false));
    // Exactly zero, because the shot starts the refill pause within its own frame and nothing
    // flows back yet.
    ASSERT_EQ(game.AmmoMeter, 0.0f);
    float elapsed = 0.0f;
    // The time limit ends the loop if the meter stops refilling; the expected wait is about 4.09
    // s, and the tolerance below allows for two steps of 0.01 s.
    while (game.AmmoMeter < 100.0f && elapsed < 10.0f) {
        Step(0.01f);
        elapsed += 0.01f;
    }
    // 0.24 s pause, then 100 / 26 s of refill.
    EXPECT_NEAR(elapsed, 0.24f + 100.0f / 26.0f, 0.02f);
}

// Shots against obstacles and enemies

TEST_F(GameplayFrame, ShotTouchingObstacleAndEnemyDamagesOnlyTheObstacle)
{
    game.Obstacles.push_back(ObstacleInLane(4, 300.0f));
    game.Enemies.push_back(EnemyInLane(4, 300.0f));
    game.Bullets.push_back(PlayerBullet{640.0f, 300.0f, 430.0f, 2.0f});
    Step(0.0f);
    ASSERT_EQ(game.Obstacles.size(), 1u);
    EXPECT_EQ(game.Obstacles[0].Hp, 3);
    EXPECT_EQ(game.Obstacles[0].HitFlash, 0.12f);
    ASSERT_EQ(game.Enemies.size(), 1u);
    EXPECT_EQ(game.Enemies[0].Hp, 1);
    EXPECT_TRUE(game.Bullets.empty());
    ASSERT_EQ(game.Explosions.size(), 1u);
    EXPECT_EQ(game.Explosions[0].MaxRadius, ShotHitsObstacleExplosion.MaxRadius);
    EXPECT_EQ(game.Score, 0);
}

// Both enemies overlap the shot at y 301, so the order in the list decides: the first loses one of
// its 2 hit points and the second keeps both.
TEST_F(GameplayFrame, ShotHitsOnlyTheFirstOfTwoEnemies)
{
    game.Enemies.push_back(EnemyInLane(4, 300.0f, 2));
    game.Enemies.push_back(EnemyInLane(4, 302.0f, 2));
    game.Bullets.push_back(PlayerBullet{640.0f, 301.0f, 430.0f, 2.0f});
    game.Bullets.push_back(PlayerBullet{100.0f, 301.0f, 430.0f, 2.0f}); // misses, stays
    Step(0.0f);
    EXPECT_EQ(game.Enemies[0].Hp, 1);
    EXPECT_EQ(game.Enemies[1].Hp, 2);
    ASSERT_EQ(game.Bullets.size(), 1u);
    EXPECT_EQ(game.Bullets[0].X, 100.0f);
}

struct KillCase {
    const char* name;
    bool obstacle;
    int32_t stage;
    int64_t points;
};

class ShotKillTest : public QuietRunTable<KillCase> {};

// The expected points fit a factor of 1 + 0.06 per stage after the first, capped at 2.5 and
// rounded to whole points. An obstacle on stage 2 gives 180 * 1.06 = 190.8, so 191; an enemy on
// stage 10 gives 200 * 1.54 = 308. On stage 30 the factor would be 2.74, so the cap applies and
// gives 500.
TEST_P(ShotKillTest, StageScaledPointsAndSound)
{
    const KillCase& c = GetParam();
    PutOnStage(game, c.stage);
    if (c.obstacle) {
        Obstacle o = ObstacleInLane(2, 300.0f);
        o.Hp = 1;
        game.Obstacles.push_back(o);
    } else {
        game.Enemies.push_back(EnemyInLane(2, 300.0f));
    }
    game.Bullets.push_back(PlayerBullet{LaneCenterX(2), 300.0f, 430.0f, 2.0f});
    Step(0.0f);
    EXPECT_EQ(game.Score, c.points);
    EXPECT_TRUE(game.Obstacles.empty());
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_EQ(QueuedSfx(game), std::vector<SfxId>{c.obstacle ? ObstacleDown : EnemyDown});
    ASSERT_GE(game.Explosions.size(), 2u);
    // The blast of the destroyed target comes second in the list, after the one added first in
    // that frame.
    EXPECT_EQ(game.Explosions[1].MaxRadius,
              c.obstacle ? ObstacleDestroyedExplosion.MaxRadius : EnemyDestroyedExplosion.MaxRadius);
}

INSTANTIATE_TEST_SUITE_P(Table, ShotKillTest,
                         testing::Values(KillCase{"ObstacleStageOne", true, 1, 180},
                                         KillCase{"ObstacleStageTwo", true, 2, 191},
                                         KillCase{"EnemyStageOne", false, 1, 200},
                                         KillCase{"EnemyStageTen", false, 10, 308},
                                         KillCase{"EnemyStageThirty", false, 30, 500}),
                         CaseName<KillCase>);

// A kill uses one draw to decide on the drop, which happens below 0.08, and a second draw for the
// type. Comparing the generators afterwards also shows that placing the pickup takes no draw of
// its own.
TEST_F(GameplayFrame, DestroyedEnemyDropsAPickupOnALowDraw)
{
    // Find a seed whose first draw is a drop, so the drop's own draw follows.
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 probe(seed);
        if (RandomUniform(probe) < 0.08f) {
            game.rng.seed(seed);
            break;
        }
    }
    std::mt19937 reference = game.rng;
    RandomUniform(reference);
    RandomUniform(reference); // the type; a drop chooses its lane by position
    game.Enemies.push_back(EnemyInLane(6, -10.0f));
    game.Bullets.push_back(PlayerBullet{LaneCenterX(6), -10.0f, 430.0f, 2.0f});
    Step(0.0f);
    EXPECT_TRUE(game.rng == reference);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Items[0].Lane, 6);
    EXPECT_EQ(game.Items[0].Y, -18.0f); // destroyed above the canvas
}

// Bombs

struct BombCase {
    const char* name;
    int32_t stage;
    int enemies;
    int obstacles;
    int64_t points;
};

class BombTest : public QuietRunTable<BombCase> {};

// The bomb pays each target's normal points plus 25 for each enemy or obstacle, all scaled by
// stage. Each bonus is rounded by itself: on stage 26 it is 25 * 2.5 = 62.5, so 63, and four of
// them add 252 rather than 250. Enemy shots vanish without points, while pickups and the player's
// own shots remain.
TEST_P(BombTest, ClearsTheRoadForPoints)
{
    const BombCase& c = GetParam();
    PutOnStage(game, c.stage);
    for (int i = 0; i < c.enemies; ++i) {
        game.Enemies.push_back(EnemyInLane(i, 100.0f));
    }
    for (int i = 0; i < c.obstacles; ++i) {
        // Obstacles fill lanes from the right and enemies from the left, so the two groups stay
        // apart.
        game.Obstacles.push_back(ObstacleInLane(8 - i, 200.0f));
    }
    game.EnemyBullets.push_back(EnemyBullet{300.0f, 300.0f});
    game.Items.push_back(ItemInLane(0, 300.0f, ItemBomb));
    game.Bullets.push_back(PlayerBullet{640.0f, 400.0f, 430.0f, 2.0f});

    Step(0.0f, Held(false, false, false, true));

    EXPECT_EQ(game.Score, c.points);
    EXPECT_EQ(game.Bombs, 2);
    EXPECT_TRUE(game.SpecialActive);
    EXPECT_EQ(game.SpecialTimer, 0.65f);
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_TRUE(game.Obstacles.empty());
    EXPECT_TRUE(game.EnemyBullets.empty());
    EXPECT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Bullets.size(), 1u);
    // One blast for each enemy and obstacle, plus the shock wave, which is added last; the cleared
    // enemy shot adds none.
    ASSERT_EQ(game.Explosions.size(), size_t(c.enemies + c.obstacles + 1));
    EXPECT_EQ(game.Explosions.back().MaxRadius, BombShockWaveExplosion.MaxRadius);
    EXPECT_EQ(game.Explosions.back().X, game.Player.X);
    EXPECT_EQ(QueuedSfx(game), std::vector<SfxId>{PlayerBomb});
}

INSTANTIATE_TEST_SUITE_P(Table, BombTest,
                         testing::Values(BombCase{"EmptyRoadNoPoints", 1, 0, 0, 0},
                                         BombCase{"ThreeEnemiesOneObstacle", 1, 3, 1, 3 * 200 + 180 + 4 * 25},
                                         BombCase{"LateStage", 26, 3, 1, 3 * 500 + 450 + 4 * 63}),
                         CaseName<BombCase>);

TEST_F(GameplayFrame, HeldBombWaitsForTheShockWave)
{
    for (int frame = 0; frame < 60; ++frame) {
        Step(Frame60, Held(false, false, false, true));
        // Frame 38 is the last one before the second bomb may go off, so a bomb that comes a frame
        // early is caught here. A third would need frame 78, beyond the end of the loop.
        if (frame == 38) {
            EXPECT_EQ(game.Bombs, 2);
        }
    }
    // 0.65 s apart: frames 0 and 39.
    EXPECT_EQ(game.Bombs, 1);
}

TEST_F(GameplayFrame, NoBombLeftDoesNothing)
{
    game.Bombs = 0;
    Step(Frame60, Held(false, false, false, true));
    EXPECT_FALSE(game.SpecialActive);
    EXPECT_EQ(game.sfxQueueCount, 0u);
}

// Pickups

struct CollectCase {
    const char* name;
    int32_t type;
    int32_t stage;
    int32_t kits;
    int32_t bombs;
    float invincibility;
    int32_t kits2;
    int32_t bombs2;
    int64_t score;
    float invincibility2;
    float dual2;
};

class CollectTest : public QuietRunTable<CollectCase> {};

// Kits and bombs stop at 3, and one collected beyond that becomes 300 points scaled by stage, 318
// on stage 2. Invincibility takes the longer of the time left and 6 seconds, so 2 becomes 6 but 9
// stays 9. An unknown type changes nothing in the run, yet it is still removed and still plays the
// pickup sound.
TEST_P(CollectTest, EffectByType)
{
    const CollectCase& c = GetParam();
    PutOnStage(game, c.stage);
    game.FirstAidKits = c.kits;
    game.Bombs = c.bombs;
    game.InvincibilityPowerTimer = c.invincibility;
    game.Items.push_back(ItemInLane(4, 665.0f, c.type));
    Step(0.0f);
    EXPECT_TRUE(game.Items.empty());
    EXPECT_EQ(game.FirstAidKits, c.kits2);
    EXPECT_EQ(game.Bombs, c.bombs2);
    EXPECT_EQ(game.Score, c.score);
    EXPECT_EQ(game.InvincibilityPowerTimer, c.invincibility2);
    EXPECT_EQ(game.DualWeaponPowerTimer, c.dual2);
    EXPECT_EQ(QueuedSfx(game), std::vector<SfxId>{Item});
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectTest,
    testing::Values(CollectCase{"KitAdded", ItemFirstAidKit, 1, 2, 3, 0, 3, 3, 0, 0, 0},
                    CollectCase{"KitAsPointsStageOne", ItemFirstAidKit, 1, 3, 3, 0, 3, 3, 300, 0, 0},
                    CollectCase{"KitAsPointsStageTwo", ItemFirstAidKit, 2, 3, 3, 0, 3, 3, 318, 0, 0},
                    CollectCase{"BombAdded", ItemBomb, 1, 0, 1, 0, 0, 2, 0, 0, 0},
                    CollectCase{"BombAsPoints", ItemBomb, 1, 0, 3, 0, 0, 3, 300, 0, 0},
                    CollectCase{"InvincibilitySixSeconds", ItemInvincibility, 1, 0, 3, 2.0f, 0, 3, 0, 6.0f, 0},
                    CollectCase{"InvincibilityKeepsLonger", ItemInvincibility, 1, 0, 3, 9.0f, 0, 3, 0, 9.0f, 0},
                    CollectCase{"DualWeaponEightSeconds", ItemDualWeapon, 1, 0, 3, 0, 0, 3, 0, 0, 8.0f},
                    CollectCase{"UnknownTypeOnlyRemoved", 7, 1, 0, 3, 0, 0, 3, 0, 0, 0}),
    CaseName<CollectCase>);

// The limit itself still counts as on the road: a pickup at 744 stays and one at 744.5 goes.
TEST_F(GameplayFrame, PickupsLeaveAtTheBottom)
{
    game.Items.push_back(ItemInLane(0, 744.0f, ItemBomb));
    game.Items.push_back(ItemInLane(0, 744.5f, ItemBomb));
    Step(0.0f);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Items[0].Y, 744.0f);
}

// Contact with the player

TEST_F(GameplayFrame, RamWithStocksRespawnsWithoutPoints)
{
    game.Player.Hp = 34;
    game.Enemies.push_back(EnemyInLane(4, 670.0f));
    Step(0.0f);
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_EQ(game.Player.Stocks, 1);
    EXPECT_EQ(game.Player.Hp, 100);
    EXPECT_EQ(game.Score, 0);
    ASSERT_EQ(game.Explosions.size(), 3u);
    EXPECT_EQ(game.Explosions[0].MaxRadius, EnemyRamExplosion.MaxRadius);
    EXPECT_EQ(game.Explosions[1].MaxRadius, PlayerHitExplosion.MaxRadius);
    EXPECT_EQ(game.Explosions[2].MaxRadius, RespawnExplosion.MaxRadius);
    EXPECT_EQ(QueuedSfx(game), (std::vector<SfxId>{PlayerHit, PlayerDeath}));
}

// With no stock left the run stops being one that can be continued at once, while the playing
// screen stays up for the dying countdown. Health is held at 0 instead of going below it.
TEST_F(GameplayFrame, RamWithoutStocksStartsDyingAndIsNoLongerAContinuableRun)
{
    game.Player.Hp = 34;
    game.Player.Stocks = 0;
    game.Enemies.push_back(EnemyInLane(4, 670.0f));
    Step(0.0f);
    EXPECT_TRUE(game.playerDying);
    EXPECT_EQ(game.Player.Hp, 0);
    EXPECT_FALSE(game.HasRunState);
    EXPECT_EQ(game.screenState, ScreenPlaying);
}

TEST_F(GameplayFrame, RamDuringImmunityOnlyRemovesTheEnemy)
{
    game.InvulnerabilityTimer = 0.5f;
    game.Enemies.push_back(EnemyInLane(4, 670.0f));
    Step(0.0f);
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_EQ(game.Player.Hp, 100);
    EXPECT_EQ(game.Score, 0);
    ASSERT_EQ(game.Explosions.size(), 1u);
    EXPECT_EQ(game.Explosions[0].MaxRadius, EnemyRamExplosion.MaxRadius);
    EXPECT_EQ(game.sfxQueueCount, 0u);
}

// The first shot does 12 damage to 10 health and ends the last life, which clears the enemy shots
// while the frame is still going through them. That walk must therefore cope with a list that has
// become empty. The shot at (100, 100) touches nobody, so its removal proves the clearing.
TEST_F(GameplayFrame, FatalShotEmptiesTheListBeingWalked)
{
    game.Player.Hp = 10;
    game.Player.Stocks = 0;
    for (int i = 0; i < 3; ++i) {
        game.EnemyBullets.push_back(EnemyBullet{640.0f, 668.0f + float(i), 190.0f, 2.0f, 12});
    }
    game.EnemyBullets.push_back(EnemyBullet{100.0f, 100.0f, 190.0f, 2.0f, 12});
    game.Items.push_back(ItemInLane(4, 670.0f, ItemBomb));
    game.Bombs = 1;
    Step(0.0f);
    EXPECT_TRUE(game.playerDying);
    EXPECT_TRUE(game.EnemyBullets.empty());
    ASSERT_EQ(game.Explosions.size(), 4u);
    EXPECT_EQ(game.Explosions[0].MaxRadius, EnemyShotHitsPlayerExplosion.MaxRadius);
    // The rest of the frame still runs: the pickup is collected.
    EXPECT_EQ(game.Bombs, 2);
    EXPECT_TRUE(game.Items.empty());
}

struct ObstacleContactCase {
    const char* name;
    int32_t type;
    int32_t damage;
};

class ObstacleContactTest : public QuietRunTable<ObstacleContactCase> {};

// Contact removes an obstacle whatever hit points it has left, even a barrier with 4. A type
// without its own damage value does 18, the same as a log.
TEST_P(ObstacleContactTest, DamageByType)
{
    const ObstacleContactCase& c = GetParam();
    game.Obstacles.push_back(ObstacleInLane(4, 670.0f, c.type));
    Step(0.0f);
    EXPECT_TRUE(game.Obstacles.empty());
    EXPECT_EQ(game.Player.Hp, 100 - c.damage);
    EXPECT_EQ(game.Score, 0);
    ASSERT_FALSE(game.Explosions.empty());
    EXPECT_EQ(game.Explosions[0].MaxRadius, PlayerHitsObstacleExplosion.MaxRadius);
}

INSTANTIATE_TEST_SUITE_P(Table, ObstacleContactTest,
                         testing::Values(ObstacleContactCase{"Barrier", ObstacleBarrier, 24},
                                         ObstacleContactCase{"Log", ObstacleLog, 18},
                                         ObstacleContactCase{"Rock", ObstacleRock, 22},
                                         ObstacleContactCase{"OtherType", 9, 18}),
                         CaseName<ObstacleContactCase>);

// Each pair has one object on its limit, which stays, and one half a unit past it, which goes. The
// limits are 745 for enemies, 740 for their shots and 748 for obstacles; the player's shots leave
// at the top, at -20. Nothing is placed in the player's lane, so contact cannot change the counts.
TEST_F(GameplayFrame, ThingsLeaveAtTheirBottomLines)
{
    game.Enemies.push_back(EnemyInLane(0, 745.5f));
    game.Enemies.push_back(EnemyInLane(1, 745.0f));
    game.EnemyBullets.push_back(EnemyBullet{100.0f, 740.5f});
    game.EnemyBullets.push_back(EnemyBullet{100.0f, 740.0f});
    game.Obstacles.push_back(ObstacleInLane(0, 748.5f));
    game.Obstacles.push_back(ObstacleInLane(8, 748.0f));
    game.Bullets.push_back(PlayerBullet{100.0f, -20.5f, 430.0f, 2.0f});
    game.Bullets.push_back(PlayerBullet{100.0f, -20.0f, 430.0f, 2.0f});
    Step(0.0f);
    EXPECT_EQ(game.Enemies.size(), 1u);
    EXPECT_EQ(game.EnemyBullets.size(), 1u);
    EXPECT_EQ(game.Obstacles.size(), 1u);
    EXPECT_EQ(game.Bullets.size(), 1u);
}

// Enemies

struct VolleyCase {
    const char* name;
    int32_t hp;
    int32_t stage;
    std::vector<float> offsets;
    float radius;
    int32_t damage;
    float baseWait;
    float stageFactor;
};

class EnemyVolleyTest : public QuietRunTable<VolleyCase> {};

// Hit points at the moment of firing choose the volley: two or more give a pair of shots, one
// gives a single shot, so a heavy enemy that has been hit fires like a light one. The next wait
// shrinks with the stage down to a factor of 0.88. Stage 4 has 0.925, which is 0.025 less per
// stage; at that rate stage 20 would reach 0.525, so the floor applies.
TEST_P(EnemyVolleyTest, FollowsCurrentHealth)
{
    const VolleyCase& c = GetParam();
    PutOnStage(game, c.stage);
    game.CurrentScrollSpeed = StageScrollSpeed(c.stage);
    Enemy e = EnemyInLane(2, 100.0f, c.hp);
    e.FireCooldown = 0.0f;
    game.Enemies.push_back(e);
    std::mt19937 reference = game.rng;
    // One draw sets the wait for the whole volley, also when it has two shots. On stage 1 a light
    // enemy waits between 1.18 and 1.73 s.
    const float wait = (RandomUniform(reference) * 0.55f + c.baseWait) * c.stageFactor;

    Step(0.0f);

    ASSERT_EQ(game.EnemyBullets.size(), c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); ++i) {
        const EnemyBullet& b = game.EnemyBullets[i];
        EXPECT_EQ(b.X, LaneCenterX(2) + c.offsets[i]);
        EXPECT_EQ(b.Y, 111.0f);
        EXPECT_EQ(b.Speed, float(c.stage) * 6 + 170);
        EXPECT_EQ(b.Radius, c.radius);
        EXPECT_EQ(b.Damage, c.damage);
    }
    EXPECT_FLOAT_EQ(game.Enemies[0].FireCooldown, wait);
    EXPECT_TRUE(game.rng == reference);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyVolleyTest,
                         testing::Values(VolleyCase{"Light", 1, 1, {0.0f}, 2.0f, 10, 1.18f, 1.0f},
                                         VolleyCase{"Heavy", 2, 4, {-4.0f, 4.0f}, 2.2f, 12, 0.9f, 0.925f},
                                         VolleyCase{"HeavyHitOnceActsLight", 1, 4, {0.0f}, 2.0f, 10, 1.18f, 0.925f},
                                         VolleyCase{"LateStageFactorFloor", 2, 20, {-4.0f, 4.0f}, 2.2f, 12, 0.9f, 0.88f}),
                         CaseName<VolleyCase>);

// Both enemies are due to fire, so just their height holds them back: y 14 is still too high and y
// 650 already too low.
TEST_F(GameplayFrame, EnemiesFireOnlyInsideTheBand)
{
    for (const float y : {14.0f, 650.0f}) {
        Enemy e = EnemyInLane(0, y);
        e.FireCooldown = 0.0f;
        game.Enemies.push_back(e);
    }
    Step(0.0f);
    EXPECT_TRUE(game.EnemyBullets.empty());
}

// The first seed whose first draw is below 0.62, so an enemy with a due decision steps toward the player.
uint32_t SeedStepsTowardPlayer()
{
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 probe(seed);
        if (RandomUniform(probe) < 0.62f) {
            return seed;
        }
    }
}

// The player stands in lane 4, so an enemy in lane 1 goes one lane over to 2 and no further. The
// first draw picks the direction and the second sets the next decision 0.2 to 0.52 s ahead;
// swapping them would break the comparison.
TEST_F(GameplayFrame, LaneDecisionStepsTowardThePlayer)
{
    game.rng.seed(SeedStepsTowardPlayer());
    Enemy e = EnemyInLane(1, 200.0f, 2);
    e.AiTimer = 0.0f;
    game.Enemies.push_back(e);
    std::mt19937 reference = game.rng;
    RandomUniform(reference);
    const float aiTimer = RandomUniform(reference) * 0.32f + 0.2f;
    Step(0.0f);
    EXPECT_EQ(game.Enemies[0].Lane, 2);
    EXPECT_EQ(game.Enemies[0].X, LaneCenterX(2));
    EXPECT_EQ(game.Enemies[0].AiTimer, aiTimer);
    EXPECT_TRUE(game.rng == reference);
}

TEST_F(GameplayFrame, LaneChangeBlockedByObstacleOrSnapshotEnemy)
{
    const uint32_t seed = SeedStepsTowardPlayer();
    for (const bool byObstacle : {true, false}) {
        // Starting again with the same seed gives both passes the same draw toward lane 4, so the
        // blocker is the one thing that differs.
        StartQuietRun(game, seed);
        Enemy e = EnemyInLane(3, 200.0f);
        e.AiTimer = 0.0f;
        game.Enemies.push_back(e);
        if (byObstacle) {
            game.Obstacles.push_back(ObstacleInLane(4, 200.0f));
        } else {
            game.Enemies.push_back(EnemyInLane(4, 215.0f)); // 8 + 8 + 8 = 24 > 15
        }
        Step(0.0f);
        EXPECT_EQ(game.Enemies[0].Lane, 3) << (byObstacle ? "obstacle" : "enemy");
    }
}

// Obstacles move before enemies are stopped by them: the first goes from 130 to 133.72, and the
// enemy halts at 133.72 - 7 - 8 = 118.72 instead of reaching 124. The second enemy already
// overlaps its obstacle, whose stopping line is 290.72; it keeps its place at 300 because the
// limit can hold an enemy but not push it back.
TEST_F(GameplayFrame, EnemyStopsBehindAnObstacleAndNeverBacksUp)
{
    game.Obstacles.push_back(ObstacleInLane(4, 130.0f)); // moves 124 * dt
    Enemy fast = EnemyInLane(4, 100.0f);
    fast.Speed = 800.0f; // would reach y 124, into the obstacle
    game.Enemies.push_back(fast);
    Enemy inside = EnemyInLane(0, 300.0f);
    game.Enemies.push_back(inside);
    game.Obstacles.push_back(ObstacleInLane(0, 302.0f));
    const float dt = 0.03f;
    Step(dt);
    const float oy = 130.0f + 124.0f * dt;
    EXPECT_FLOAT_EQ(game.Enemies[0].Y, oy - 7.0f - 8.0f);
    EXPECT_EQ(game.Enemies[1].Y, 300.0f);
}

// The gap is both radii plus 8, here 24. The fast enemy would cover 60 units and is stopped at
// 176. The one at 190 is already past its own limit of 176, so it stands still rather than moving
// back.
TEST_F(GameplayFrame, EnemyKeepsItsGapBehindASlowerOne)
{
    Enemy slow = EnemyInLane(5, 200.0f);
    slow.Speed = 0.0f;
    Enemy fast = EnemyInLane(5, 150.0f);
    fast.Speed = 2000.0f;
    Enemy close = EnemyInLane(2, 190.0f); // already nearer than the gap: stays
    Enemy ahead = EnemyInLane(2, 200.0f);
    game.Enemies.push_back(slow);
    game.Enemies.push_back(fast);
    game.Enemies.push_back(close);
    game.Enemies.push_back(ahead);
    game.Enemies[3].Speed = 0.0f;
    Step(0.03f);
    EXPECT_EQ(game.Enemies[2].Y, 190.0f);
    // The gap is measured from the slow one's place when the step began.
    EXPECT_FLOAT_EQ(game.Enemies[1].Y, 200.0f - 24.0f);
    // An enemy with speed 0 still moves down the road, and this one is updated first. Had the gap
    // been measured from its new place, the fast enemy would have ended lower than 176.
    EXPECT_GT(game.Enemies[0].Y, 200.0f);
}

// Stages

TEST_F(GameplayFrame, WaterStageDrawsANewFlowAndTheNextKeepsIt)
{
    game.GameTime = 25.99f;
    game.WaterFlowDirection = 1;
    std::mt19937 reference = game.rng;
    const int32_t flow = RandomDirection(reference);
    Step(0.02f);
    EXPECT_EQ(game.Stage, 2);
    EXPECT_EQ(game.PreviousStage, 1);
    EXPECT_EQ(game.StageTransition, 0.0f);
    EXPECT_EQ(game.WaterFlowDirection, flow);
    EXPECT_EQ(game.PreviousWaterFlowDirection, 1);
    EXPECT_TRUE(game.rng == reference);

    game.GameTime = 51.99f;
    Step(0.02f);
    EXPECT_EQ(game.Stage, 3);
    EXPECT_EQ(game.WaterFlowDirection, flow);
    EXPECT_EQ(game.PreviousWaterFlowDirection, flow);
    EXPECT_TRUE(game.rng == reference);
}

TEST_F(GameplayFrame, StageTwoStartsExactlyAtTwentySixSeconds)
{
    game.GameTime = 26.0f;
    Step(0.0f);
    EXPECT_EQ(game.Stage, 2);
}

struct StockCase {
    const char* name;
    int32_t oldStage;
    int32_t newStage;
    int32_t stocks;
    int32_t stocks2;
};

class ExtraStockTest : public QuietRunTable<StockCase> {};

// The gain is the number of multiples of five passed, and the total is held at 5. From 1 to 14
// that is 14 / 5 - 1 / 5 = 2 in whole numbers; from 4 to 16 it is 3, and 3 + 3 stops at 5. Going
// back from 12 to 3 would give a negative gain, which must not take stocks away.
TEST_P(ExtraStockTest, OnePerFiveStagesUpToFive)
{
    const StockCase& c = GetParam();
    game.Stage = c.oldStage;
    // Half a second past the start keeps the clock clear of the stage boundary.
    game.GameTime = float(c.newStage - 1) * 26.0f + 0.5f;
    game.Player.Stocks = c.stocks;
    Step(0.0f);
    EXPECT_EQ(game.Stage, c.newStage);
    EXPECT_EQ(game.PreviousStage, c.oldStage);
    EXPECT_EQ(game.Player.Stocks, c.stocks2);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtraStockTest,
                         testing::Values(StockCase{"FiveWithFourStocks", 4, 5, 4, 5},
                                         StockCase{"FiveWithFiveStocks", 4, 5, 5, 5},
                                         StockCase{"FiveWithNone", 4, 5, 0, 1},
                                         StockCase{"FourGivesNothing", 3, 4, 2, 2},
                                         StockCase{"TenFromNine", 9, 10, 2, 3},
                                         StockCase{"SixToNineGivesNothing", 6, 9, 2, 2},
                                         StockCase{"JumpPastTwoMultiples", 1, 14, 0, 2},
                                         StockCase{"JumpCappedAtFive", 4, 16, 3, 5},
                                         StockCase{"BackwardsGivesNothing", 12, 3, 1, 1}),
                         CaseName<StockCase>);

// The speed closes part of the gap to stage 3's 136, with an exponential so that the result hardly
// depends on the frame rate. A step of 0.033 s covers about 16.6 percent of the 16 units, giving
// roughly 122.66. The road then scrolls by the new speed, not the old one.
TEST_F(GameplayFrame, ScrollEasesTowardTheStageSpeed)
{
    game.Stage = 3;
    game.GameTime = 53.0f;
    game.CurrentScrollSpeed = 120.0f;
    Step(0.033f);
    const float s = 120.0f + 16.0f * (1.0f - std::exp(-5.5f * 0.033f));
    EXPECT_FLOAT_EQ(game.CurrentScrollSpeed, s);
    EXPECT_FLOAT_EQ(game.RoadScroll, s * 0.033f);
    EXPECT_FLOAT_EQ(game.GameTime, 53.033f);
}

// Dying and game over

TEST_F(GameplayFrame, DyingCountdownFreezesTheRunThenEndsIt)
{
    game.Player.Stocks = 0;
    game.Player.Hp = 1;
    game.Score = 700;
    game.HighScore = 500;
    game.Enemies.push_back(EnemyInLane(4, 670.0f));
    // This enemy outlives the collision and becomes Enemies[0]; its fixed height shows that the
    // run stands still during the countdown.
    game.Enemies.push_back(EnemyInLane(0, 100.0f));
    Step(0.0f);
    ASSERT_TRUE(game.playerDying);
    const float gameTime = game.GameTime;
    // Cleared here so that the request checked at the end must come from the countdown or the game
    // over.
    game.savePending = false;
    int frames = 0;
    while (game.screenState == ScreenPlaying && frames < 200) {
        // Left, fire and bomb are held throughout, and the lane, shots and bomb count checked
        // below show that a dying player's input is ignored.
        Step(Frame60, Held(true, false, true, true));
        ++frames;
        EXPECT_FALSE(game.HasRunState);
        EXPECT_EQ(game.Enemies[0].Y, 100.0f);
    }
    // The countdown lasts 0.85 s, which is 51 frames at 60 per second; one frame either way allows
    // for rounding in the repeated subtraction.
    EXPECT_NEAR(frames, 51, 1);
    EXPECT_EQ(game.screenState, ScreenGameOver);
    EXPECT_FALSE(game.playerDying);
    EXPECT_FALSE(game.HasRunState);
    EXPECT_EQ(game.HighScore, 700);
    EXPECT_EQ(game.GameTime, gameTime);
    EXPECT_EQ(game.PlayerLane, 4);
    EXPECT_TRUE(game.Bullets.empty());
    EXPECT_EQ(game.Bombs, 3);
    EXPECT_TRUE(game.savePending);
    // The save at game over is due at once, unlike the 0.8 s delay that an ordinary frame asks
    // for.
    EXPECT_EQ(game.saveDelay, 0.0f);
    // The explosions aged through the countdown: the longest lasts 0.85 s.
    EXPECT_TRUE(game.Explosions.empty());
}

// Frame bookkeeping

TEST_F(GameplayFrame, EveryFrameRaisesHighScoreAndAsksForASave)
{
    ASSERT_EQ(game.saveDelay, 0.0f); // the new run's due request
    game.Score = 1234;
    game.HasRunState = false;
    Step();
    EXPECT_TRUE(game.HasRunState);
    EXPECT_EQ(game.HighScore, 1234);
    EXPECT_TRUE(game.savePending);
    EXPECT_FLOAT_EQ(game.saveDelay, 0.8f);
}

// A zero step still runs the whole frame. The spawn timer is due, so a new enemy appears at y -20,
// and the rammed one is removed, which leaves one enemy in the list.
TEST_F(GameplayFrame, ZeroStepMovesNothingButSpawnsAndCollides)
{
    game.SpawnTimer = 0.0f;
    game.Enemies.push_back(EnemyInLane(4, 670.0f));
    game.Obstacles.push_back(ObstacleInLane(0, 300.0f));
    game.Bullets.push_back(PlayerBullet{100.0f, 300.0f, 430.0f, 2.0f});
    Step(0.0f);
    EXPECT_EQ(game.GameTime, 0.0f);
    EXPECT_EQ(game.Obstacles[0].Y, 300.0f);
    EXPECT_EQ(game.Bullets[0].Y, 300.0f);
    EXPECT_LT(game.Player.Hp, 100); // rammed
    ASSERT_EQ(game.Enemies.size(), 1u); // the new one at the top
    EXPECT_EQ(game.Enemies[0].Y, -20.0f);
}

// A time step that is not a number, negative or infinite is treated as zero before it is used.
// Otherwise a single bad frame would spoil the clock and the positions for good, since adding to
// NaN or infinity does not bring back a normal value.
TEST_F(GameplayFrame, BrokenStepCountsAsZero)
{
    game.Obstacles.push_back(ObstacleInLane(0, 300.0f));
    Step(std::nanf(""));
    Step(-1.0f);
    Step(INFINITY);
    EXPECT_EQ(game.GameTime, 0.0f);
    EXPECT_EQ(game.Obstacles[0].Y, 300.0f);
    EXPECT_TRUE(std::isfinite(game.CurrentScrollSpeed));
}

// 3.0e38 / 26 is far beyond the range of int32_t, and C++ leaves such a conversion undefined, so
// the stage has to be limited first. The huge jump passes countless multiples of five, yet stocks
// stay within 5. A clock that is not a number falls back to stage 1.
TEST_F(GameplayFrame, HugeLoadedTimeGivesABoundedStage)
{
    game.GameTime = 3.0e38f;
    Step(0.0f);
    EXPECT_GT(game.Stage, 1000000);
    EXPECT_LE(game.Player.Stocks, 5);
    game.GameTime = std::nanf("");
    Step(0.0f);
    EXPECT_EQ(game.Stage, 1);
}

} // namespace
