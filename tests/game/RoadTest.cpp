/*
 * Pins road geometry, stage tables, scoring, overlap and spawn clearance to exact numbers. In the
 * tables a small struct holds input and expected result, a parameterised fixture runs one body per
 * row, and a lambda names the row. Lane positions depend on LogicalWidth, which lives outside
 * Game, so tests that use them open a LogicalWidthScope first. The later tests fill a Game by hand
 * and check which of its lists matter for spawning and relayout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameTestSupport.h"
#include "game/Road.h"

namespace {

struct LaneCase {
    int32_t width;
    int32_t lane;
    float x;
};

class LaneCenterTest : public testing::TestWithParam<LaneCase> {};

TEST_P(LaneCenterTest, RoundedCentreOfClampedLane)
{
    const LaneCase c = GetParam();
    LogicalWidthScope width(c.width);
    EXPECT_EQ(LaneCenterX(c.lane), c.x);
}

// At width 1280 the nine lanes run from 510 to 770 in steps of 32.5, so lane 1 falls on 542.5 and
// rounds up to 543. Lanes outside 0 to 8 clamp: -3 gives 510 and 12 gives 770. At 960 the road
// moves left by half the lost width, 160, so 510 becomes 350.
INSTANTIATE_TEST_SUITE_P(
    Table, LaneCenterTest,
    testing::Values(LaneCase{1280, 0, 510}, LaneCase{1280, 1, 543}, LaneCase{1280, 2, 575}, LaneCase{1280, 3, 608},
                    LaneCase{1280, 4, 640}, LaneCase{1280, 5, 673}, LaneCase{1280, 6, 705}, LaneCase{1280, 7, 738},
                    LaneCase{1280, 8, 770}, LaneCase{1280, -3, 510}, LaneCase{1280, 12, 770}, LaneCase{960, 0, 350},
                    LaneCase{960, 1, 383}, LaneCase{960, 3, 448}, LaneCase{960, 4, 480}, LaneCase{960, 8, 610},
                    LaneCase{2560, 4, 1280}),
    [](const testing::TestParamInfo<LaneCase>& info) {
        // gtest takes only letters, digits and underscores in names, so the sign is spelled out:
        // lane -3 gives W1280LaneMinus3. Names must also be unique within the table.
        const int32_t lane = info.param.lane;
        return "W" + std::to_string(info.param.width) + "Lane" + (lane < 0 ? "Minus" : "") +
               std::to_string(lane < 0 ? -lane : lane);
    });

TEST(RoadEdges, CentredRoadOf320)
{
    LogicalWidthScope width(960);
    EXPECT_EQ(RoadLeft(), 320.0f);
    EXPECT_EQ(RoadRight(), 640.0f);
}

struct StageCase {
    int32_t stage;
    bool water;
    RoadTheme theme;
    float scroll;
};

class StageTableTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageTableTest, CycleOfNine)
{
    const StageCase c = GetParam();
    EXPECT_EQ(IsWaterStage(c.stage), c.water);
    EXPECT_EQ(StageTheme(c.stage), c.theme);
    EXPECT_EQ(StageScrollSpeed(c.stage), c.scroll);
}

// Stages repeat every nine, so 10 matches 1 and 11 matches 2. Zero and negative stages count as
// stage 1. INT32_MAX lands on the first place of the cycle too, because 2147483646 divides by 9
// without remainder.
INSTANTIATE_TEST_SUITE_P(Table, StageTableTest,
                         testing::Values(StageCase{1, false, ThemeSoil, 120}, StageCase{2, true, ThemeWater, 120},
                                         StageCase{3, true, ThemeWater, 136}, StageCase{4, false, ThemeEarth, 122},
                                         StageCase{7, false, ThemeEarth, 156}, StageCase{9, false, ThemeGrass, 166},
                                         StageCase{10, false, ThemeSoil, 120}, StageCase{11, true, ThemeWater, 120},
                                         StageCase{0, false, ThemeSoil, 120}, StageCase{-5, false, ThemeSoil, 120},
                                         StageCase{INT32_MAX, false, ThemeSoil, 120}),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             const int32_t s = info.param.stage;
                             return std::string("Stage") + (s < 0 ? "Minus" : "") + std::to_string(s < 0 ? -s : s);
                         });

struct PointsCase {
    int32_t base;
    int32_t stage;
    // Wider than base because INT32_MAX at stage 26 scales to about 5.37 billion, past the 32-bit
    // range.
    int64_t points;
};

class StagePointsTest : public testing::TestWithParam<PointsCase> {};

TEST_P(StagePointsTest, ScaledRoundedAtLeastOne)
{
    const PointsCase c = GetParam();
    EXPECT_EQ(StagePoints(c.base, c.stage), c.points);
}

// The factor grows by 0.06 per stage after the first and stops at 2.5, reached at stage 26 as 1 +
// 25 * 0.06. So 200 gives 212 at stage 2 and 500 at both 26 and 40. 25 at stage 26 is 62.5 and
// rounds up to 63. A base of zero or less earns nothing.
INSTANTIATE_TEST_SUITE_P(Table, StagePointsTest,
                         testing::Values(PointsCase{25, 26, 63}, PointsCase{200, 40, 500}, PointsCase{200, 26, 500},
                                         PointsCase{1, 1, 1}, PointsCase{0, 30, 0}, PointsCase{-7, 3, 0},
                                         PointsCase{200, 2, 212}, PointsCase{200, 10, 308}, PointsCase{300, 2, 318},
                                         PointsCase{200, 0, 200}, PointsCase{1, 2, 1},
                                         PointsCase{INT32_MAX, 26, int64_t(float(INT32_MAX) * 2.5f)}),
                         [](const testing::TestParamInfo<PointsCase>& info) {
                             const int32_t b = info.param.base;
                             return std::string("Base") + (b < 0 ? "Minus" : "") + std::to_string(b < 0 ? -b : b) +
                                    "Stage" + std::to_string(info.param.stage);
                         });

struct CircleRectCase {
    const char* name;
    float cx, cy, radius;
    bool hits;
};

class CircleHitsRectTest : public testing::TestWithParam<CircleRectCase> {};

// Rectangle centred at (100, 50), 40 x 20: x 80..120, y 40..60.
TEST_P(CircleHitsRectTest, AgainstFixedRectangle)
{
    const CircleRectCase c = GetParam();
    EXPECT_EQ(CircleHitsRect(c.cx, c.cy, c.radius, 100.0f, 50.0f, 40.0f, 20.0f), c.hits);
}

// Touching counts as a hit. From the corner (120, 60) the centre (123, 64) is off by 3 and 4,
// distance exactly 5, and hits; (124, 64) is about 5.66 away and misses, though it is within 5 on
// each axis.
INSTANTIATE_TEST_SUITE_P(Table, CircleHitsRectTest,
                         testing::Values(CircleRectCase{"CentreInsideZeroRadius", 110, 45, 0, true},
                                         CircleRectCase{"TouchesRightEdge", 125, 50, 5, true},
                                         CircleRectCase{"JustClearOfRightEdge", 125.01f, 50, 5, false},
                                         CircleRectCase{"TouchesTopEdge", 100, 37, 3, true},
                                         CircleRectCase{"NearCornerOutside", 124, 64, 5, false},
                                         CircleRectCase{"CornerDiagonalTouch", 123, 64, 5, true}),
                         [](const testing::TestParamInfo<CircleRectCase>& info) { return info.param.name; });

TEST(IsSpawnPointFree, EmptyRoadIsFree)
{
    LogicalWidthScope width;
    Game game;
    EXPECT_TRUE(IsSpawnPointFree(game, 640.0f, -20.0f, 8.0f));
}

TEST(IsSpawnPointFree, EnemyBlocksWithinEightPixelGap)
{
    LogicalWidthScope width;
    Game game;
    Enemy e;
    e.X = 640.0f;
    e.Y = 100.0f;
    e.Radius = 8.0f;
    game.Enemies.push_back(e);
    // The blocking distance is both radii plus the gap, 8 + 8 + 8 = 24, and exactly 24 still
    // blocks.
    EXPECT_FALSE(IsSpawnPointFree(game, 640.0f, 124.0f, 8.0f));
    EXPECT_TRUE(IsSpawnPointFree(game, 640.0f, 124.01f, 8.0f));
}

TEST(IsSpawnPointFree, ObstacleBoxGrownByEight)
{
    LogicalWidthScope width;
    Game game;
    Obstacle o; // 40 x 14, grown to 48 x 22: y reaches 111 from a centre at 100
    o.X = 640.0f;
    o.Y = 100.0f;
    game.Obstacles.push_back(o);
    // The new circle's radius 8 is grown by 4 too.
    EXPECT_FALSE(IsSpawnPointFree(game, 640.0f, 123.0f, 8.0f));
    EXPECT_TRUE(IsSpawnPointFree(game, 640.0f, 123.1f, 8.0f));
}

TEST(IsSpawnPointFree, PickupBlocksAndShotsDoNot)
{
    LogicalWidthScope width;
    Game game;
    // Shots and explosion lie exactly on the tested point, so it is free only if their lists are
    // left out of the check.
    game.Bullets.push_back(PlayerBullet{640.0f, -18.0f, 430.0f, 2.0f});
    game.EnemyBullets.push_back(EnemyBullet{640.0f, -18.0f, 190.0f, 2.0f, 12});
    game.Explosions.push_back(Explosion{640.0f, -18.0f});
    EXPECT_TRUE(IsSpawnPointFree(game, 640.0f, -18.0f, 10.0f));
    Pickup p;
    p.X = 640.0f;
    p.Y = 10.0f; // reach 10 + 4 + 14 = 28
    game.Items.push_back(p);
    EXPECT_FALSE(IsSpawnPointFree(game, 640.0f, -18.0f, 10.0f));
    EXPECT_TRUE(IsSpawnPointFree(game, 640.0f, -18.5f, 10.0f));
}

TEST(RelayoutLanes, FollowsWidthChangeAndClampsLanes)
{
    LogicalWidthScope width(1280);
    Game game;
    Enemy e;
    e.Lane = 4;
    e.X = LaneCenterX(4);
    e.Y = 333.0f;
    game.Enemies.push_back(e);
    Obstacle o;
    // Lanes 12, -2 and 9 are out of range on purpose: relayout must store the clamped lane as well
    // as the X that follows from it.
    o.Lane = 12;
    o.Y = 50.0f;
    game.Obstacles.push_back(o);
    Pickup p;
    p.Lane = -2;
    game.Items.push_back(p);
    game.PlayerLane = 9;
    game.Bullets.push_back(PlayerBullet{600.0f, 10.0f, 430.0f, 2.0f});
    ASSERT_EQ(game.Enemies[0].X, 640.0f);

    // Changing the width moves nothing by itself; positions stay stale until RelayoutLanes
    // recomputes them from the lanes.
    LogicalWidth = 960;
    RelayoutLanes(game);

    EXPECT_EQ(game.Enemies[0].X, 480.0f);
    EXPECT_EQ(game.Enemies[0].Y, 333.0f);
    EXPECT_EQ(game.Obstacles[0].Lane, 8);
    EXPECT_EQ(game.Obstacles[0].X, 610.0f);
    EXPECT_EQ(game.Obstacles[0].Y, 50.0f);
    EXPECT_EQ(game.Items[0].Lane, 0);
    EXPECT_EQ(game.Items[0].X, 350.0f);
    EXPECT_EQ(game.PlayerLane, 8);
    EXPECT_EQ(game.Player.X, 610.0f);
    EXPECT_EQ(game.Bullets[0].X, 600.0f); // shots are shifted by the display code, not here
}

} // namespace
