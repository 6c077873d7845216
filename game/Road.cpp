/*
 * Turns a stage number into its theme, scroll speed and points, and a lane number into an x
 * position. The stage lookups share one cycle index, so their tables repeat every nine stages.
 * Positions derive from the current LogicalWidth, and RelayoutLanes applies them again to what is
 * already on the road.
 */
#include "game/Road.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/LogicalCanvas.h"

int32_t StageCycleIndex(int32_t stage) { return (std::max(stage, 1) - 1) % StageCycleLength; }

float RoadLeft() { return (static_cast<float>(LogicalWidth) - RoadWidth) * 0.5f; }

float RoadRight() { return RoadLeft() + RoadWidth; }

float LaneCenterX(int32_t lane)
{
    // Lane centres lie 32.5 px apart, so lanes 0 to 8 span 260 px and leave 30 px to each road
    // edge.
    const float offset = static_cast<float>(std::clamp(lane, 0, LaneCount - 1)) * 0.125f * 260.0f;
    return std::round(RoadLeft() + 30.0f + offset);
}

bool IsWaterStage(int32_t stage) { return WaterStageTable[StageCycleIndex(stage)]; }

RoadTheme StageTheme(int32_t stage) { return static_cast<RoadTheme>(StageThemeTable[StageCycleIndex(stage)]); }

float StageScrollSpeed(int32_t stage) { return StageScrollSpeeds[StageCycleIndex(stage)]; }

int64_t StagePoints(int32_t base, int32_t stage)
{
    if (base < 1) {
        return 0;
    }
    const float steps = static_cast<float>(std::max(stage, 1) - 1);
    // Stage 6 gives 1.3, so a base of 100 pays 130; the cap is reached at stage 26.
    const float scale = std::min(1.0f + 0.06f * steps, 2.5f);
    const float points = std::round(static_cast<float>(base) * scale);
    return std::max<int64_t>(static_cast<int64_t>(points), 1);
}

bool IsSpawnPointFree(const Game& game, float x, float y, float radius)
{
    // Both sides grow by 4 px, so a gap of 8 px or less counts as taken.
    const float r = radius + 4.0f;
    for (const Enemy& e : game.Enemies) {
        if (CirclesTouch(x, y, r, e.X, e.Y, e.Radius + 4.0f)) {
            return false;
        }
    }
    for (const Obstacle& o : game.Obstacles) {
        if (CircleHitsRect(x, y, r, o.X, o.Y, o.Width + 8.0f, o.Height + 8.0f)) {
            return false;
        }
    }
    for (const Pickup& p : game.Items) {
        if (CirclesTouch(x, y, r, p.X, p.Y, p.Radius + 4.0f)) {
            return false;
        }
    }
    return true;
}

// Needed after LogicalWidth changes, because stored x values do not follow RoadLeft by themselves.
void RelayoutLanes(Game& game)
{
    game.PlayerLane = std::clamp(game.PlayerLane, 0, LaneCount - 1);
    game.Player.X = LaneCenterX(game.PlayerLane);
    for (Enemy& e : game.Enemies) {
        e.Lane = std::clamp(e.Lane, 0, LaneCount - 1);
        e.X = LaneCenterX(e.Lane);
    }
    for (Obstacle& o : game.Obstacles) {
        o.Lane = std::clamp(o.Lane, 0, LaneCount - 1);
        o.X = LaneCenterX(o.Lane);
    }
    for (Pickup& p : game.Items) {
        p.Lane = std::clamp(p.Lane, 0, LaneCount - 1);
        p.X = LaneCenterX(p.Lane);
    }
}
