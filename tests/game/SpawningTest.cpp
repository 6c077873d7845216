/*
 * Checks random draws, lane orders, pickup choice and spawning against values rebuilt by hand.
 * Several tests copy game.rng before the call, take the expected draws from the copy in order, run
 * the real code and compare both generators, so a draw that is added, dropped or moved shows up
 * even when the spawned thing looks right. ReferenceLaneOrder supplies the lane part of that
 * replay. The copy has to be made after StartQuietRun and before the spawn call. Setting a spawn
 * timer to 0 makes UpdateSpawning act at once, even with no time passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "GameTestSupport.h"
#include "game/Gameplay.h"
#include "game/Random.h"
#include "game/Spawning.h"

namespace {

// The lane order rebuilt from its draws: four integers of the ranges 6, 20, 42 and 72, each placing two lanes.
LaneOrder ReferenceLaneOrder(std::mt19937& rng)
{
    LaneOrder lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Places i and i + 1 are settled together: x / (i + 2) lies in 0..i and x % (i + 2) in 0..i +
    // 1, so one draw gives both swap partners. With i = 1 and x = 3 the partners are 1 and 0, and
    // {0, 1, 2} becomes {2, 1, 0}. The second swap must follow the first, since it may move the
    // lane just placed.
    for (uint32_t i = 1; i <= 7; i += 2) {
        const uint32_t x = RandomBelow(rng, (i + 1) * (i + 2));
        std::swap(lanes[i], lanes[x / (i + 2)]);
        std::swap(lanes[i + 1], lanes[x % (i + 2)]);
    }
    return lanes;
}

TEST(RandomDraws, UniformFloatFromOneOutput)
{
    std::mt19937 rng(3);
    std::mt19937 reference(3);
    for (int i = 0; i < 1000; ++i) {
        // Outputs close to 2^32 round up to it as a float, which would make the fraction exactly
        // 1. The cap is the largest float below 1. The comparison is exact, so the tested function
        // has to round in the same way.
        const float expected = 2.0f + 3.0f * std::min(float(uint32_t(reference())) * 0x1p-32f, 0.99999994f);
        const float u = RandomUniform(rng, 2.0f, 5.0f);
        ASSERT_EQ(u, expected);
        ASSERT_GE(u, 2.0f);
        ASSERT_LT(u, 5.0f);
    }
}

TEST(RandomDraws, IntegerCoversItsRangeEvenly)
{
    std::mt19937 rng(9);
    std::array<int, 72> counts{};
    // 144000 draws put 2000 in each bucket on average with a standard deviation of about 44, so
    // the tolerance of 250 is more than five deviations wide. The fixed seed makes the outcome
    // repeatable.
    for (int i = 0; i < 72 * 2000; ++i) {
        const uint32_t x = RandomBelow(rng, 72);
        // Checked before x is used as an index, because the assertion leaves the test and so
        // protects the array.
        ASSERT_LT(x, 72u);
        ++counts[x];
    }
    for (const int c : counts) {
        EXPECT_NEAR(c, 2000, 250);
    }
    // A range of one value has 0 as its sole result.
    EXPECT_EQ(RandomBelow(rng, 1), 0u);
}

TEST(ShuffledLaneOrder, PermutationFromFourDraws)
{
    std::mt19937 rng(21);
    std::mt19937 reference(21);
    for (int round = 0; round < 200; ++round) {
        // Left unfilled on purpose of the comparison below: the function has to write all nine
        // places itself, starting from the plain order, and may not carry anything over from the
        // round before.
        LaneOrder lanes;
        ShuffledLaneOrder(lanes, rng);
        EXPECT_EQ(lanes, ReferenceLaneOrder(reference));
        // Nine different values with minimum 0 and maximum 8 can only be the lanes 0 to 8, each
        // once. This holds independently of the reference, which could share a mistake with the
        // tested code.
        EXPECT_EQ(std::set<int32_t>(lanes.begin(), lanes.end()).size(), 9u);
        EXPECT_EQ(*std::min_element(lanes.begin(), lanes.end()), 0);
        EXPECT_EQ(*std::max_element(lanes.begin(), lanes.end()), 8);
    }
    // Equal states after 200 rounds mean that both sides took the same number of outputs, not just
    // that the orders agreed.
    EXPECT_TRUE(rng == reference);
}

TEST(ShuffledLaneOrder, EveryLaneEquallyLikelyInEveryPlace)
{
    std::mt19937 rng(1234);
    int counts[9][9] = {};
    // Each of the 81 place and lane pairs expects 45000 / 9 = 5000 hits with a standard deviation
    // of about 67, so 300 allows roughly four and a half deviations.
    constexpr int Rounds = 45000;
    for (int round = 0; round < Rounds; ++round) {
        LaneOrder lanes;
        ShuffledLaneOrder(lanes, rng);
        for (int place = 0; place < 9; ++place) {
            ++counts[place][lanes[size_t(place)]];
        }
    }
    for (int place = 0; place < 9; ++place) {
        for (int lane = 0; lane < 9; ++lane) {
            EXPECT_NEAR(counts[place][lane], Rounds / 9, 300) << "place " << place << " lane " << lane;
        }
    }
}

struct NearestCase {
    const char* name;
    float x;
    LaneOrder order;
};

class LanesNearestToTest : public testing::TestWithParam<NearestCase> {};

TEST_P(LanesNearestToTest, NearestThenOutwardLeftFirst)
{
    LogicalWidthScope width;
    EXPECT_EQ(LanesNearestTo(GetParam().x), GetParam().order);
}

// The order starts at the nearest lane and steps outward, left before right, until one side runs
// out; the other side then follows alone. For x 700 that is 6, then 5 and 7, 4 and 8, then 3, 2,
// 1, 0. Positions beyond the road start at its outermost lane, and a tie goes to the lower lane.
INSTANTIATE_TEST_SUITE_P(Table, LanesNearestToTest,
                         testing::Values(NearestCase{"Centre", 640.0f, {4, 3, 5, 2, 6, 1, 7, 0, 8}},
                                         NearestCase{"FarLeft", 0.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                                         NearestCase{"FarRight", 5000.0f, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
                                         NearestCase{"HalfwayKeepsLowerLane", 624.0f, {3, 2, 4, 1, 5, 0, 6, 7, 8}},
                                         NearestCase{"NearLaneSix", 700.0f, {6, 5, 7, 4, 8, 3, 2, 1, 0}}),
                         [](const testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

struct WeightCase {
    const char* name;
    int32_t hp;
    int32_t kits;
    int32_t bombs;
    float invincibility;
    float dual;
    // In the order first aid kit, bomb, invincibility, dual weapon, the same order in which
    // ChooseItemType lays out its bands.
    std::array<float, 4> weights;
    // The length of the whole range that a type draw is scaled to.
    float total;
};

class ItemWeightsTest : public testing::TestWithParam<WeightCase> {};

TEST_P(ItemWeightsTest, FollowPlayerNeeds)
{
    const WeightCase& c = GetParam();
    Game game;
    game.Player.Hp = c.hp;
    game.Player.MaxHp = 100;
    game.FirstAidKits = c.kits;
    game.Bombs = c.bombs;
    game.InvincibilityPowerTimer = c.invincibility;
    game.DualWeaponPowerTimer = c.dual;
    const std::array<float, 4> w = ItemWeights(game);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(w[i], c.weights[i], 1e-6f) << i;
    }
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], c.total, 1e-5f);
}

// Holding three kits or bombs drops their weights to 0.03 and 0.05, while two still count as
// needed. A running power lowers its own weight to 0.08. Missing half the health lifts the kit
// weight from 0.35 to 0.825.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemWeightsTest,
    testing::Values(WeightCase{"FullyStocked", 100, 3, 3, 2.0f, 5.0f, {0.03f, 0.05f, 0.08f, 0.08f}, 0.24f},
                    WeightCase{"HalfHealthNothingHeld", 50, 0, 0, 0.0f, 0.0f, {0.825f, 0.7f, 0.3f, 0.34f}, 2.165f},
                    WeightCase{"TwoOfEachStillNeeded", 100, 2, 2, 0.0f, 0.0f, {0.35f, 0.7f, 0.3f, 0.34f}, 1.69f}),
    [](const testing::TestParamInfo<WeightCase>& info) { return info.param.name; });

// A plain float Hp / MaxHp would be 0 / 0 here, which is NaN. One NaN weight would spread into the
// sum that scales the type draw, so the weights must stay finite, and above zero so that each type
// keeps a band.
TEST(ItemWeights, BrokenMaxHealthGivesFiniteWeights)
{
    Game game;
    game.Player.MaxHp = 0;
    game.Player.Hp = 0;
    const std::array<float, 4> w = ItemWeights(game);
    for (const float v : w) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GT(v, 0.0f);
    }
}

struct ChoiceCase {
    const char* name;
    int32_t kits;
    int32_t bombs;
    // A point on the weights laid end to end, not a fraction from 0 to 1.
    float r;
    int32_t type;
};

class ChooseItemTypeTest : public testing::TestWithParam<ChoiceCase> {};

// Full health, no power: weights 0.35 or 0.03 for kits, 0.7 or 0.05 for bombs, 0.3, 0.34.
TEST_P(ChooseItemTypeTest, BandsWithStockSubstitution)
{
    const ChoiceCase& c = GetParam();
    Game game;
    game.FirstAidKits = c.kits;
    game.Bombs = c.bombs;
    EXPECT_EQ(ChooseItemType(game, c.r), c.type);
}

// With nothing held the bands end at 0.35, 1.05, 1.35 and 1.69, so 0.5 is a bomb and 1.1 is
// invincibility. With two kits and three bombs the bomb band shrinks to 0.35..0.40; 0.36 falls in
// it, but bombs are full and a kit comes instead. The swap happens only if the other stock has
// room, so with both full the drawn type stays.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseItemTypeTest,
    testing::Values(ChoiceCase{"KitBand", 0, 0, 0.1f, ItemFirstAidKit},
                    ChoiceCase{"KitBandFullKitsBecomesBomb", 3, 2, 0.01f, ItemBomb},
                    ChoiceCase{"KitBandBothFullStaysKit", 3, 3, 0.01f, ItemFirstAidKit},
                    ChoiceCase{"BombBand", 0, 0, 0.5f, ItemBomb},
                    ChoiceCase{"BombBandFullBombsBecomesKit", 2, 3, 0.36f, ItemFirstAidKit},
                    ChoiceCase{"BombBandBothFullStaysBomb", 3, 3, 0.05f, ItemBomb},
                    ChoiceCase{"InvincibilityBand", 0, 0, 1.1f, ItemInvincibility},
                    ChoiceCase{"DualBand", 0, 0, 1.5f, ItemDualWeapon}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(SpawnItem, DropAboveTheCanvasEntersAtEntryHeight)
{
    Game game;
    StartQuietRun(game);
    // The x of the drop still picks the lane although its y is replaced: 640 gives lane 4.
    SpawnItem(game, 640.0f, -5.0f);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Items[0].Y, -18.0f);
    EXPECT_EQ(game.Items[0].Lane, 4);
    EXPECT_EQ(game.Items[0].Radius, 10.0f);
    EXPECT_EQ(game.Items[0].Speed, 87.0f); // stage 1
}

TEST(SpawnItem, DropTakesOnlyTheTypeDrawAndFallsBackToNextLane)
{
    Game game;
    StartQuietRun(game);
    game.Stage = 4;
    game.Enemies.push_back(EnemyInLane(3, 300.0f)); // blocks lane 3 at y 300
    std::mt19937 reference = game.rng;
    // A drop with a position takes its lanes from LanesNearestTo rather than from a shuffle, so
    // one draw for the type is all it may use.
    RandomUniform(reference);

    SpawnItem(game, 624.0f, 300.0f); // halfway between lanes 3 and 4: 3 first, then 2
    EXPECT_TRUE(game.rng == reference);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Items[0].Lane, 2);
    // The pickup moves to the centre of the lane it got and does not stay at the drop's x of 624,
    // but it keeps the drop's height.
    EXPECT_EQ(game.Items[0].X, 575.0f);
    EXPECT_EQ(game.Items[0].Y, 300.0f);
    EXPECT_EQ(game.Items[0].Speed, 102.0f);
}

// With -1 for both coordinates the pickup has no place of its own: it enters at the entry height
// in the first free lane of a shuffled order.
TEST(SpawnItem, TimedPickupDrawsTypeThenLaneOrder)
{
    Game game;
    StartQuietRun(game, 77);
    std::mt19937 reference = game.rng;
    const float r = RandomUniform(reference);
    const LaneOrder order = ReferenceLaneOrder(reference);
    const std::array<float, 4> w = ItemWeights(game);
    // r is a fraction, so it is multiplied by the sum of the weights to become a point on the
    // bands.
    const int32_t type = ChooseItemType(game, r * (w[0] + w[1] + w[2] + w[3]));

    SpawnItem(game, -1.0f, -1.0f);
    EXPECT_TRUE(game.rng == reference);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_EQ(game.Items[0].Lane, order[0]);
    EXPECT_EQ(game.Items[0].Type, type);
    EXPECT_EQ(game.Items[0].Y, -18.0f);
}

// Nine barriers across the road at the entry height leave no room for anything.
void BlockEveryLane(Game& game)
{
    for (int32_t lane = 0; lane < LaneCount; ++lane) {
        game.Obstacles.push_back(ObstacleInLane(lane, -20.0f));
    }
}

// The type and lane draws are spent even when no lane is free. Later random results therefore do
// not depend on whether there was room.
TEST(SpawnItem, EveryLaneBlockedAddsNothingButUsesDraws)
{
    Game game;
    StartQuietRun(game);
    BlockEveryLane(game);
    std::mt19937 reference = game.rng;
    RandomUniform(reference);
    ReferenceLaneOrder(reference);
    SpawnItem(game, -1.0f, -1.0f);
    EXPECT_TRUE(game.Items.empty());
    EXPECT_TRUE(game.rng == reference);
}

TEST(Spawning, EveryLaneBlockedStillSetsNewIntervals)
{
    Game game;
    StartQuietRun(game);
    BlockEveryLane(game);
    game.SpawnTimer = 0.0f;
    game.ItemSpawnTimer = 0.0f;
    game.ObstacleSpawnTimer = 0.0f;
    // No time passes, so this also shows that a timer standing at exactly 0 is due.
    UpdateSpawning(game, 0.0f);
    EXPECT_TRUE(game.Enemies.empty());
    EXPECT_TRUE(game.Items.empty());
    EXPECT_EQ(game.Obstacles.size(), 9u);
    // The timers must be set again although nothing was placed; otherwise they would stay due and
    // try on each update. At stage 1 the enemy factor is 1, and the obstacle range works out as
    // 2.584 to 4.104 seconds.
    EXPECT_GE(game.SpawnTimer, 0.72f);
    EXPECT_LT(game.SpawnTimer, 1.2f);
    EXPECT_GE(game.ItemSpawnTimer, 9.0f);
    EXPECT_LT(game.ItemSpawnTimer, 14.0f);
    EXPECT_GE(game.ObstacleSpawnTimer, 0.85f * 3.04f);
    EXPECT_LT(game.ObstacleSpawnTimer, 1.35f * 3.04f);
}

struct EnemySpawnCase {
    int32_t stage;
    float interval; // the stage factor of the next enemy interval
};

class EnemySpawnTest : public testing::TestWithParam<EnemySpawnCase> {};

TEST_P(EnemySpawnTest, KindTimersLaneAndIntervalTakeTheDrawsInTurn)
{
    const EnemySpawnCase c = GetParam();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Game game;
        StartQuietRun(game, seed);
        game.Stage = c.stage;
        game.SpawnTimer = 0.0f;
        // The draws below mirror the order in the game: kind, AI timer, fire cooldown, lanes, then
        // the next interval. Swapping any two of them changes the values and fails the exact
        // comparisons.
        std::mt19937 reference = game.rng;
        const float u = RandomUniform(reference);
        const float aiTimer = RandomUniform(reference, 0.18f, 0.42f);
        const float fireCooldown = RandomUniform(reference, 0.55f, 1.25f);
        const LaneOrder order = ReferenceLaneOrder(reference);
        const float interval = RandomUniform(reference, 0.72f, 1.2f) * c.interval;

        UpdateSpawning(game, 0.0f);
        ASSERT_TRUE(game.rng == reference);
        ASSERT_EQ(game.Enemies.size(), 1u);
        const Enemy& e = game.Enemies[0];
        // The kind is drawn on the first two stages as well, where it cannot give a heavy enemy,
        // so the number of draws is the same on each stage.
        const bool heavy = u >= 0.66f && c.stage > 2;
        const float stage = float(c.stage);
        EXPECT_EQ(e.Hp, heavy ? 2 : 1);
        // At stage 5 a heavy enemy moves at 4 * 5 + 95 = 115 and a light one at 4 * 6 + 130 = 154.
        EXPECT_EQ(e.Speed, heavy ? (stage - 1) * 5 + 95 : (stage - 1) * 6 + 130);
        EXPECT_EQ(e.Radius, heavy ? 9.5f : 8.0f);
        EXPECT_EQ(e.Score, heavy ? 400 : 200);
        EXPECT_EQ(e.Color, heavy ? MakePackedColor(90, 230, 120, 255) : MakePackedColor(235, 235, 245, 255));
        EXPECT_EQ(e.AiTimer, aiTimer);
        EXPECT_EQ(e.FireCooldown, fireCooldown);
        EXPECT_EQ(e.Lane, order[0]);
        EXPECT_EQ(e.X, LaneCenterX(order[0]));
        EXPECT_EQ(e.Y, -20.0f);
        EXPECT_EQ(e.HitFlash, 0.0f);
        // A factor such as 0.955 has no exact binary form, so the product may differ in its last
        // bits if the game computes the factor another way.
        EXPECT_NEAR(game.SpawnTimer, interval, 1e-6f);
    }
}

// The factor falls by 0.045 a stage: stage 5 gives 1 - 4 * 0.045 = 0.82 and stage 13 gives 0.46.
// Stage 14 would reach 0.415 and is held at the floor of 0.45, as is stage 31.
INSTANTIATE_TEST_SUITE_P(Table, EnemySpawnTest,
                         testing::Values(EnemySpawnCase{1, 1.0f}, EnemySpawnCase{2, 0.955f},
                                         EnemySpawnCase{5, 0.82f}, EnemySpawnCase{13, 0.46f},
                                         EnemySpawnCase{14, 0.45f}, EnemySpawnCase{31, 0.45f}),
                         [](const testing::TestParamInfo<EnemySpawnCase>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

TEST(Spawning, OnlyLightEnemiesOnTheFirstTwoStages)
{
    int heavyLater = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        for (const int32_t stage : {1, 2, 3}) {
            Game game;
            StartQuietRun(game, seed);
            game.Stage = stage;
            game.SpawnTimer = 0.0f;
            UpdateSpawning(game, 0.0f);
            ASSERT_EQ(game.Enemies.size(), 1u);
            if (stage <= 2) {
                EXPECT_EQ(game.Enemies[0].Hp, 1) << "seed " << seed << " stage " << stage;
            } else {
                // Counts over all seeds, since a single stage 3 spawn may well be light; one heavy
                // enemy among the sixty is enough.
                heavyLater += game.Enemies[0].Hp > 1;
            }
        }
    }
    EXPECT_GT(heavyLater, 0);
}

struct ObstacleSpawnCase {
    int32_t stage;
    float interval;
};

class ObstacleSpawnTest : public testing::TestWithParam<ObstacleSpawnCase> {};

TEST_P(ObstacleSpawnTest, TypeTableLaneAndInterval)
{
    const ObstacleSpawnCase c = GetParam();
    std::set<int32_t> types;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Game game;
        StartQuietRun(game, seed);
        game.Stage = c.stage;
        game.ObstacleSpawnTimer = 0.0f;
        std::mt19937 reference = game.rng;
        const float u = RandomUniform(reference);
        const LaneOrder order = ReferenceLaneOrder(reference);
        const float interval = RandomUniform(reference, 0.85f, 1.35f) * c.interval;

        UpdateSpawning(game, 0.0f);
        ASSERT_TRUE(game.rng == reference);
        ASSERT_EQ(game.Obstacles.size(), 1u);
        const Obstacle& o = game.Obstacles[0];
        // Half of the range is barriers, the next 0.32 logs and the last 0.18 rocks.
        const int32_t type = u < 0.5f ? ObstacleBarrier : (u < 0.82f ? ObstacleLog : ObstacleRock);
        // Indexed by the type value, so the rows must stay in the order barrier, log, rock.
        const struct {
            float w, h;
            int32_t hp, score;
        } expected[] = {{54, 14, 4, 180}, {34, 18, 2, 120}, {26, 24, 3, 150}};
        types.insert(o.Type);
        EXPECT_EQ(o.Type, type);
        EXPECT_EQ(o.Width, expected[type].w);
        EXPECT_EQ(o.Height, expected[type].h);
        EXPECT_EQ(o.Hp, expected[type].hp);
        EXPECT_EQ(o.Score, expected[type].score);
        EXPECT_EQ(o.Speed, float(c.stage) * 3 + 92);
        EXPECT_EQ(o.Lane, order[0]);
        EXPECT_EQ(o.Y, -24.0f);
        EXPECT_NEAR(game.ObstacleSpawnTimer, interval, 1e-5f);
    }
    // Without all three types among the forty seeds, a row of the table above would go unchecked.
    EXPECT_EQ(types.size(), 3u);
}

// The interval shrinks by 0.16 a stage, from 3.04 at stage 1 to 1.6 at stage 10. Stage 11 would
// give 1.44 and stops at the floor of 1.45.
INSTANTIATE_TEST_SUITE_P(Table, ObstacleSpawnTest,
                         testing::Values(ObstacleSpawnCase{1, 3.04f}, ObstacleSpawnCase{10, 1.6f},
                                         ObstacleSpawnCase{11, 1.45f}, ObstacleSpawnCase{40, 1.45f}),
                         [](const testing::TestParamInfo<ObstacleSpawnCase>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

struct EntryBlockCase {
    const char* name;
    int kind; // 0 enemy, 1 obstacle, 2 pickup
    float y;
    bool placed;
};

class ObstacleEntryTest : public testing::TestWithParam<EntryBlockCase> {};

// One thing of a kind in every lane: near the entry it blocks the obstacle everywhere, far below it does not.
TEST_P(ObstacleEntryTest, KeepsClearOfEveryKind)
{
    const EntryBlockCase& c = GetParam();
    Game game;
    StartQuietRun(game, 5);
    for (int32_t lane = 0; lane < LaneCount; ++lane) {
        if (c.kind == 0) {
            game.Enemies.push_back(EnemyInLane(lane, c.y));
        } else if (c.kind == 1) {
            game.Obstacles.push_back(ObstacleInLane(lane, c.y, ObstacleRock));
        } else {
            game.Items.push_back(ItemInLane(lane, c.y, ItemBomb));
        }
    }
    // In the obstacle cases the list already holds nine, so the test looks at its growth and not
    // at its size.
    const size_t before = game.Obstacles.size();
    game.ObstacleSpawnTimer = 0.0f;
    UpdateSpawning(game, 0.0f);
    EXPECT_EQ(game.Obstacles.size(), before + (c.placed ? 1u : 0u));
}

// Grown by 8, the candidate box ends at y -13 (barrier), -11 (log) or -8 (rock): the heights below decide
// alike for every type the spawn may draw.
INSTANTIATE_TEST_SUITE_P(Table, ObstacleEntryTest,
                         testing::Values(EntryBlockCase{"EnemyTouchingBox", 0, -1.0f, false},
                                         EntryBlockCase{"EnemyClearOfBox", 0, 4.1f, true},
                                         EntryBlockCase{"ObstacleBoxesOverlap", 1, 3.0f, false},
                                         EntryBlockCase{"ObstacleBelow", 1, 8.1f, true},
                                         EntryBlockCase{"PickupTouchingBox", 2, 1.0f, false},
                                         EntryBlockCase{"PickupClearOfBox", 2, 6.1f, true}),
                         [](const testing::TestParamInfo<EntryBlockCase>& info) { return info.param.name; });

TEST(Spawning, TimersRunOnScrollScaledTime)
{
    Game game;
    StartQuietRun(game);
    game.Stage = 9;
    // 209 seconds lie one second into the ninth span of 26, which keeps the clock in agreement
    // with stage 9.
    game.GameTime = 8 * 26.0f + 1.0f;
    game.CurrentScrollSpeed = 166.0f; // already at stage 9's speed
    // High enough that no timer runs out during the step, so the fall can be read directly.
    game.SpawnTimer = 10.0f;
    game.ItemSpawnTimer = 10.0f;
    game.ObstacleSpawnTimer = 10.0f;
    UpdateGameplay(game, 0.03f, GameplayInput{});
    // 166 / 120 * 0.03 is 0.0415: at this scroll speed the timers lose more than the 0.03 seconds
    // that passed, and end near 9.9585.
    const float fall = 166.0f / 120.0f * 0.03f;
    EXPECT_NEAR(game.SpawnTimer, 10.0f - fall, 1e-5f);
    EXPECT_NEAR(game.ItemSpawnTimer, 10.0f - fall, 1e-5f);
    EXPECT_NEAR(game.ObstacleSpawnTimer, 10.0f - fall, 1e-5f);
}

} // namespace
