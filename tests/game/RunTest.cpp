/*
 * Checks how a run starts, how the player takes damage, how explosions age and how a random
 * direction is drawn. The damage tables follow one path: an ignored hit changes nothing, an
 * accepted hit costs health, and health reaching zero either spends a stock and respawns or starts
 * dying. Random results are compared with a second generator of the same seed, which must be
 * advanced by the same draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "GameTestSupport.h"
#include "audio/SfxQueue.h"
#include "game/Random.h"
#include "game/Run.h"

namespace {

TEST(StartNewRun, PutsEveryRunFieldToItsStart)
{
    LogicalWidthScope width;
    Game game;
    game.rng.seed(11);
    // The values set here differ from those a run starts with, so a forgotten reset shows up.
    // HighScore and mainMenuSelection are set for the opposite reason: they must survive.
    game.HighScore = 4321;
    game.Score = 999;
    game.Stage = 7;
    game.screenState = ScreenMainMenu;
    game.mainMenuSelection = 1;
    game.pauseMenuSelection = 2;
    game.optionsReturnState = ScreenPaused;
    game.Player.Hp = 3;
    game.Player.Stocks = 0;
    game.Player.X = 12.0f;
    game.PlayerLane = 0;
    game.Bombs = 0;
    game.FirstAidKits = 3;
    game.playerDying = true;
    game.deathTimer = 0.4f;
    game.creditsScroll = 90.0f;
    game.Enemies.resize(3);
    game.Bullets.resize(2);
    game.EnemyBullets.resize(2);
    game.Obstacles.resize(1);
    game.Items.resize(1);
    game.Explosions.resize(5);
    QueueSfx(game, UiConfirm);

    // Seeded like game.rng, so the draw taken here predicts the flow direction StartNewRun must
    // pick. Comparing the generators afterwards also catches extra or missing draws.
    std::mt19937 reference(11);
    const int32_t direction = RandomDirection(reference);
    StartNewRun(game);

    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(game.HighScore, 4321);
    EXPECT_EQ(game.mainMenuSelection, 1u);
    EXPECT_EQ(game.pauseMenuSelection, 0u);
    EXPECT_EQ(game.optionsReturnState, ScreenMainMenu);
    EXPECT_EQ(game.helpReturnState, ScreenMainMenu);
    EXPECT_EQ(game.Stage, 1);
    EXPECT_EQ(game.PreviousStage, 1);
    EXPECT_EQ(game.WaterFlowDirection, direction);
    EXPECT_EQ(game.PreviousWaterFlowDirection, direction);
    EXPECT_TRUE(game.rng == reference); // exactly one coin
    EXPECT_EQ(game.CurrentScrollSpeed, 120.0f);
    EXPECT_EQ(game.StageTransition, 1.0f);
    EXPECT_EQ(game.SpawnTimer, 0.0f);
    EXPECT_EQ(game.ObstacleSpawnTimer, 2.8f);
    EXPECT_EQ(game.ItemSpawnTimer, 6.0f);
    EXPECT_EQ(game.ReadyBanner, 2.0f);
    EXPECT_EQ(game.AmmoMeter, 100.0f);
    EXPECT_EQ(game.Bombs, 3);
    EXPECT_EQ(game.FirstAidKits, 0);
    EXPECT_EQ(game.PlayerLane, 4);
    EXPECT_FALSE(game.playerDying);
    EXPECT_EQ(game.deathTimer, 0.0f);
    EXPECT_EQ(game.creditsScroll, 0.0f);
    // 640 is the centre of lane 4 at a width of 1280, in line with PlayerLane above.
    EXPECT_EQ(game.Player.X, 640.0f);
    EXPECT_EQ(game.Player.Y, 670.0f);
    EXPECT_EQ(game.Player.Hp, 100);
    EXPECT_EQ(game.Player.Stocks, 2);
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_TRUE(game.Bullets.empty());
    EXPECT_TRUE(game.EnemyBullets.empty());
    EXPECT_TRUE(game.Obstacles.empty());
    EXPECT_TRUE(game.Items.empty());
    EXPECT_TRUE(game.Explosions.empty());
    EXPECT_TRUE(game.HasRunState);
    EXPECT_EQ(game.sfxQueueCount, 0u); // the menu's confirm sound is dropped
    EXPECT_TRUE(game.savePending);
    EXPECT_EQ(game.saveDelay, 0.0f);
}

// Health and stocks before the hit, and the full outcome after it. Explosions and sounds are
// compared in order, so a row also fixes which effect comes first.
struct DamageCase {
    const char* name;
    int32_t hp;
    int32_t stocks;
    int32_t amount;
    // expected
    int32_t hp2;
    int32_t stocks2;
    bool dying;
    // 1.0 after a hit, even one that starts dying, and 2.0 after a respawn.
    float immunity;
    std::vector<ExplosionKind> explosions;
    std::vector<SfxId> sounds;
};

class DamagePlayerTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagePlayerTest, HitRespawnOrDeath)
{
    const DamageCase& c = GetParam();
    Game game;
    StartQuietRun(game);
    game.Player.Hp = c.hp;
    game.Player.Stocks = c.stocks;
    // Lane 7 and y 600 are away from the respawn spot at lane 4 and y 670, so the checks below can
    // tell a moved player from one who stayed.
    game.PlayerLane = 7;
    game.Player.X = LaneCenterX(7);
    game.Player.Y = 600.0f;
    game.LaneMoveCooldown = 0.05f;
    game.Bullets.resize(2);
    game.EnemyBullets.resize(3);
    game.Enemies.push_back(EnemyInLane(2, 100.0f));

    DamagePlayer(game, c.amount);

    EXPECT_EQ(game.Player.Hp, c.hp2);
    EXPECT_EQ(game.Player.Stocks, c.stocks2);
    EXPECT_EQ(game.playerDying, c.dying);
    // HasRunState drops as soon as dying begins, while deathTimer still has its full 0.85 to run.
    EXPECT_EQ(game.HasRunState, !c.dying);
    EXPECT_EQ(game.InvulnerabilityTimer, c.immunity);
    EXPECT_EQ(QueuedSfx(game), c.sounds);
    // Must stop the test on a mismatch, since the loop indexes both lists.
    ASSERT_EQ(game.Explosions.size(), c.explosions.size());
    for (size_t i = 0; i < c.explosions.size(); ++i) {
        EXPECT_EQ(game.Explosions[i].MaxRadius, c.explosions[i].MaxRadius) << i;
        EXPECT_EQ(game.Explosions[i].Life, c.explosions[i].Life) << i;
        EXPECT_EQ(game.Explosions[i].Color, c.explosions[i].Color) << i;
        EXPECT_EQ(game.Explosions[i].Age, 0.0f) << i;
    }
    // Enemies survive each outcome, unlike shots, which are cleared only when the player is dying.
    EXPECT_EQ(game.Enemies.size(), 1u);
    // A respawn shows as full health together with a spent stock. RamToZeroWithStocks goes from 2
    // stocks to 1 and counts; the dying rows end with 0 health and do not.
    const bool respawned = c.hp2 == 100 && c.stocks2 < c.stocks;
    if (respawned) {
        EXPECT_EQ(game.PlayerLane, 4);
        EXPECT_EQ(game.Player.X, 640.0f);
        EXPECT_EQ(game.Player.Y, 670.0f);
        EXPECT_EQ(game.LaneMoveCooldown, 0.0f);
        // The respawn explosion is added last and sits where the player reappears, not where the
        // hit landed.
        EXPECT_EQ(game.Explosions.back().X, 640.0f);
        EXPECT_EQ(game.Explosions.back().Y, 670.0f);
    } else {
        EXPECT_EQ(game.PlayerLane, 7);
        EXPECT_EQ(game.Player.Y, 600.0f);
    }
    if (c.dying) {
        EXPECT_EQ(game.deathTimer, 0.85f);
        EXPECT_TRUE(game.Bullets.empty());
        EXPECT_TRUE(game.EnemyBullets.empty());
    } else {
        EXPECT_EQ(game.Bullets.size(), 2u);
        EXPECT_EQ(game.EnemyBullets.size(), 3u);
    }
}

// Damage of 34 leaves 1 from 35 but takes 34 to exactly 0, which already counts as a death. Excess
// damage is not carried over a respawn: 5 health hit for 24 comes back as the full 100. In the
// last row the result lies far below zero and must end as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagePlayerTest,
    testing::Values(
        DamageCase{"PlainHit", 100, 2, 34, 66, 2, false, 1.0f, {PlayerHitExplosion}, {PlayerHit}},
        DamageCase{"HitLeavingOne", 35, 0, 34, 1, 0, false, 1.0f, {PlayerHitExplosion}, {PlayerHit}},
        DamageCase{"RamToZeroWithStocks", 34, 2, 34, 100, 1, false, 2.0f,
                   {PlayerHitExplosion, RespawnExplosion}, {PlayerHit, PlayerDeath}},
        DamageCase{"OverkillWithLastStock", 5, 1, 24, 100, 0, false, 2.0f,
                   {PlayerHitExplosion, RespawnExplosion}, {PlayerHit, PlayerDeath}},
        DamageCase{"RamToZeroWithoutStocks", 34, 0, 34, 0, 0, true, 1.0f,
                   {PlayerHitExplosion, LastStockFirstExplosion, LastStockSecondExplosion}, {PlayerHit, PlayerDeath}},
        DamageCase{"HugeDamageDoesNotWrap", 10, 0, INT32_MAX, 0, 0, true, 1.0f,
                   {PlayerHitExplosion, LastStockFirstExplosion, LastStockSecondExplosion}, {PlayerHit, PlayerDeath}}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Each row turns on one reason to ignore a hit and leaves the others off, so a missing guard fails
// its own row.
struct ImmuneCase {
    const char* name;
    float invulnerability;
    float invincibility;
    ScreenState screen;
    bool dying;
};

class DamageIgnoredTest : public testing::TestWithParam<ImmuneCase> {};

TEST_P(DamageIgnoredTest, ChangesNothing)
{
    const ImmuneCase& c = GetParam();
    Game game;
    StartQuietRun(game);
    // Less than the 34 damage, so a hit that got through would cost a stock as well.
    game.Player.Hp = 20;
    game.InvulnerabilityTimer = c.invulnerability;
    game.InvincibilityPowerTimer = c.invincibility;
    game.screenState = c.screen;
    game.playerDying = c.dying;
    DamagePlayer(game, 34);
    EXPECT_EQ(game.Player.Hp, 20);
    EXPECT_EQ(game.Player.Stocks, 2);
    // An ignored hit must not refresh the timer either: the 0.4 in the first row stays 0.4.
    EXPECT_EQ(game.InvulnerabilityTimer, c.invulnerability);
    EXPECT_TRUE(game.Explosions.empty());
    EXPECT_EQ(game.sfxQueueCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageIgnoredTest,
                         testing::Values(ImmuneCase{"AfterEarlierHit", 0.4f, 0.0f, ScreenPlaying, false},
                                         ImmuneCase{"InvincibilityPower", 0.0f, 3.0f, ScreenPlaying, false},
                                         ImmuneCase{"Paused", 0.0f, 0.0f, ScreenPaused, false},
                                         ImmuneCase{"AlreadyDying", 0.0f, 0.0f, ScreenPlaying, true}),
                         [](const testing::TestParamInfo<ImmuneCase>& info) { return info.param.name; });

TEST(Explosions, AddedWithAgeZero)
{
    Game game;
    AddExplosion(game, 3.0f, 4.0f, 0.3f, 15.0f, MakePackedColor(1, 2, 3, 4));
    ASSERT_EQ(game.Explosions.size(), 1u);
    const Explosion& e = game.Explosions[0];
    EXPECT_EQ(e.X, 3.0f);
    EXPECT_EQ(e.Y, 4.0f);
    EXPECT_EQ(e.Age, 0.0f);
    EXPECT_EQ(e.Life, 0.3f);
    EXPECT_EQ(e.MaxRadius, 15.0f);
    EXPECT_EQ(e.Color, MakePackedColor(1, 2, 3, 4));
}

TEST(Explosions, ShortOneGoesInItsSeventhFrame)
{
    Game game;
    AddExplosion(game, 0.0f, 0.0f, 0.2f, 10.0f, 0);
    // Six frames of 0.033 make 0.198, still under the life of 0.2; the seventh makes 0.231.
    for (int frame = 1; frame <= 6; ++frame) {
        AgeExplosions(game, 0.033f);
        ASSERT_EQ(game.Explosions.size(), 1u) << "frame " << frame;
    }
    AgeExplosions(game, 0.033f);
    EXPECT_TRUE(game.Explosions.empty());
}

TEST(Explosions, ExpiredRemovedOthersKeepOrder)
{
    Game game;
    // Short and long lives alternate, so expired entries are removed from the middle and the end
    // while 1 and 3 keep their order.
    AddExplosion(game, 1.0f, 0.0f, 1.0f, 10.0f, 0);
    AddExplosion(game, 2.0f, 0.0f, 0.1f, 10.0f, 0);
    AddExplosion(game, 3.0f, 0.0f, 1.0f, 10.0f, 0);
    AddExplosion(game, 4.0f, 0.0f, 0.1f, 10.0f, 0);
    AgeExplosions(game, 0.1f); // Age reaching Life counts as over
    ASSERT_EQ(game.Explosions.size(), 2u);
    EXPECT_EQ(game.Explosions[0].X, 1.0f);
    EXPECT_EQ(game.Explosions[1].X, 3.0f);
}

TEST(RandomDirection, TopBitOfOneOutput)
{
    std::mt19937 rng(5);
    std::mt19937 reference(5);
    int seen[2] = {0, 0};
    // Each generator gives one output per pass, so they stay in step only if RandomDirection draws
    // exactly once. An output of 0x80000000 or more means 1, a lower one -1.
    for (int i = 0; i < 2000; ++i) {
        const uint32_t raw = static_cast<uint32_t>(reference());
        const int32_t d = RandomDirection(rng);
        EXPECT_EQ(d, (raw >> 31) ? 1 : -1);
        ++seen[d > 0];
    }
    // An even split would be 1000 each. The seed is fixed, so the counts repeat from run to run
    // and the margin cannot make the result vary.
    EXPECT_GT(seen[0], 900);
    EXPECT_GT(seen[1], 900);
}

} // namespace
