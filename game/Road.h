#pragma once
#include <algorithm>
#include <cstdint>

struct Game;

enum RoadTheme : int32_t {
    ThemeSoil = 0,
    ThemeWater = 1,
    ThemeEarth = 2,
    ThemeGrass = 3,
};

constexpr float RoadWidth = 320.0f;
constexpr int32_t LaneCount = 9;
constexpr int32_t StageCycleLength = 9;
constexpr float StageSeconds = 26.0f;

// Per stage of the nine-stage cycle.
constexpr int32_t StageThemeTable[StageCycleLength] = {
    ThemeSoil, ThemeWater, ThemeWater, ThemeEarth, ThemeEarth, ThemeEarth, ThemeEarth, ThemeGrass, ThemeGrass,
};
constexpr bool WaterStageTable[StageCycleLength] = {false, true, true, false, false, false, false, false, false};
constexpr float StageScrollSpeeds[StageCycleLength] = {120, 120, 136, 122, 146, 128, 156, 136, 166};

// Position of the stage in the cycle, 0..StageCycleLength - 1; stages below 1 count as stage 1.
int32_t StageCycleIndex(int32_t stage);
// Left edge of the centred road, from the current LogicalWidth.
float RoadLeft();
// RoadLeft() + RoadWidth.
float RoadRight();
// Centre x of the lane (clamped to 0..LaneCount - 1), rounded to whole pixels.
float LaneCenterX(int32_t lane);
// Whether the stage crosses water.
bool IsWaterStage(int32_t stage);
// Ground theme of the stage.
RoadTheme StageTheme(int32_t stage);
// The stage number as the float that the stage-scaled speeds and intervals use.
inline float StageValue(int32_t stage) { return static_cast<float>(stage); }
// Scroll speed the stage eases toward, px/s.
float StageScrollSpeed(int32_t stage);
// Points for something worth `base` on this stage: 0 below 1, else base x (1 + 0.06 per stage, at most 2.5), >= 1.
int64_t StagePoints(int32_t base, int32_t stage);
// Whether a circle touches (or lies in) the axis-aligned rectangle given by centre and size.
// Inline, like CirclesTouch: the collision walks call them for every shot, enemy and obstacle pair.
inline bool CircleHitsRect(float cx, float cy, float radius, float rx, float ry, float w, float h)
{
    const float nx = std::min(rx + w * 0.5f, std::max(rx - w * 0.5f, cx));
    const float ny = std::min(ry + h * 0.5f, std::max(ry - h * 0.5f, cy));
    const float dx = cx - nx;
    const float dy = cy - ny;
    return radius * radius >= dx * dx + dy * dy;
}
// Whether two circles touch or overlap.
inline bool CirclesTouch(float ax, float ay, float ar, float bx, float by, float br)
{
    const float reach = ar + br;
    const float dx = ax - bx;
    const float dy = ay - by;
    return reach * reach >= dx * dx + dy * dy;
}
// Whether a new round thing of this radius may appear at (x, y) without crowding enemies, obstacles or pickups.
bool IsSpawnPointFree(const Game& game, float x, float y, float radius);
// Clamps every lane number and snaps player, enemies, obstacles and pickups to the current lane centres.
void RelayoutLanes(Game& game);
