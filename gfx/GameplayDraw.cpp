/*
 * Draws one picture of play from a read-only Game, back to front, so each step covers what came
 * before it. Sprites go straight to the renderer, while markings, discs and shots are gathered in
 * the shared DrawBatches and sent out by a flush. Each helper that gathers also flushes before it
 * returns; left unflushed, its shapes would come out later, over sprites meant to cover them.
 * DrawGameplay fixes the order and begins the frame batch that the helpers share. Timers and ages
 * are read here but not advanced.
 */
#include "gfx/GameplayDraw.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Road.h"
#include "game/Run.h"
#include "gfx/DrawBatches.h"
#include "gfx/HudDraw.h"
#include "gfx/PackedColor.h"
#include "gfx/Primitives.h"
#include "gfx/RectBatch.h"
#include "gfx/RoadDraw.h"
#include "gfx/ShotBatch.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"
#include "persist/TextLookup.h"

namespace {

constexpr float CanvasHeight = float(LogicalHeight);

constexpr PackedColor RoadEdgeColor = MakePackedColor(180, 185, 190);
constexpr float RoadEdgeWidth = 4.0f;
constexpr PackedColor DashColor = MakePackedColor(235, 235, 235);
constexpr int32_t DashPitchPixels = 62;
constexpr float DashWidth = 7.0f;
constexpr float DashHeight = 34.0f;
constexpr int32_t LastDashY = 781;

constexpr float PickupSize = 26.0f;
constexpr float EnemySize = 26.0f;
constexpr float ObstacleDrawScale = 1.3f;
constexpr uint8_t HitFlashRed = 255;
constexpr uint8_t HitFlashGreenBlue = 60;

constexpr PackedColor PlayerShotOuter = MakePackedColor(240, 208, 72);
constexpr PackedColor PlayerShotInner = MakePackedColor(255, 236, 132);
constexpr PackedColor EnemyShotOuter = MakePackedColor(250, 132, 72);
constexpr PackedColor EnemyShotInner = MakePackedColor(255, 205, 130);

constexpr float PlayerSize = 31.2f;
constexpr float AuraRadius = 18.2f;
constexpr PackedColor AuraColor = MakePackedColor(255, 235, 150, 110);
constexpr float BlinksPerSecond = 15.0f;

constexpr int ReadyTextScale = 5;
constexpr float ReadyTextY = 340.0f;
constexpr PackedColor ReadyColor = MakePackedColor(30, 180, 255);

constexpr float ShockWaveGrowth = 420.0f;
constexpr float ShockWaveStartRadius = 40.0f;
constexpr PackedColor ShockWaveColor = MakePackedColor(255, 245, 120, 130);

// Swaps the top byte and keeps the three colour bytes, whatever alpha the colour had before.
PackedColor WithAlpha(PackedColor color, uint8_t alpha) { return (color & 0x00FFFFFFu) | (uint32_t(alpha) << 24); }

SpriteId PickupSprite(int32_t type)
{
    switch (type) {
    case ItemBomb: return SpriteBomb;
    case ItemInvincibility: return SpriteInvincibility;
    case ItemDualWeapon: return SpriteDualWeapon;
    // A type without a case of its own is drawn as a first aid kit, so a new pickup type needs a
    // case here.
    default: return SpriteFirstAidKit;
    }
}

SpriteId ObstacleSprite(int32_t type)
{
    switch (type) {
    case ObstacleLog: return SpriteLog;
    case ObstacleRock: return SpriteRock;
    default: return SpriteBarrier;
    }
}

SpriteId PlayerSprite(bool invincible, bool dual)
{
    if (invincible) {
        return dual ? SpritePlayerInvincibleDual : SpritePlayerInvincible;
    }
    return dual ? SpritePlayerDual : SpritePlayer;
}

// Red tint over a sprite that was just hit: alpha 120 fading in to 240 as the flash is fresh.
void DrawHitFlash(SDL_Renderer* renderer, SpriteId sprite, float x, float y, float w, float h, float hitFlash)
{
    // Written as a negated test so that a flash that is not a number is skipped too.
    if (!(hitFlash > 0.0f)) {
        return;
    }
    // Half the flash time left gives 0.5 * 120 + 120 = 180. The cap at 1 holds the alpha to 240 at
    // most, so the cast to a byte cannot overflow.
    const float alpha = std::min(hitFlash / HitFlashSeconds, 1.0f) * 120.0f + 120.0f;
    DrawSpriteFlash(renderer, sprite, x, y, w, h,
                    MakePackedColor(HitFlashRed, HitFlashGreenBlue, HitFlashGreenBlue, uint8_t(alpha)));
}

// While the theme changes the new one fills the canvas above the split and the old one below.
void DrawBackground(SDL_Renderer* renderer, const Game& game)
{
    const RoadTheme current = StageTheme(game.Stage);
    const RoadTheme previous = StageTheme(game.PreviousStage);
    // A transition that is not a number counts as finished.
    const float transition = std::isnan(game.StageTransition) ? 1.0f : std::clamp(game.StageTransition, 0.0f, 1.0f);
    // The new theme comes in from the top: at a transition of 0.25 it fills the upper quarter of
    // the canvas.
    const float split = transition * CanvasHeight;
    // Two stages may share a theme; then there is no edge to show and one full-height pass with
    // the current water direction is enough.
    if (current == previous || split >= CanvasHeight) {
        DrawGround(renderer, game, current, 0.0f, CanvasHeight, game.WaterFlowDirection, GroundTileScale);
        DrawRoadsideBushes(renderer, current, game.RoadScroll, 0.0f, CanvasHeight);
        DrawRoad(renderer, game, current, 0.0f, CanvasHeight, GroundTileScale, BridgeRailScale);
        return;
    }
    // Both grounds go down before the bushes, and both bands' bushes before the roads, so neither
    // band's ground can paint over the other's bushes or road. The bands share one RoadScroll and
    // so move together across the split.
    DrawGround(renderer, game, current, 0.0f, split, game.WaterFlowDirection, GroundTileScale);
    DrawGround(renderer, game, previous, split, CanvasHeight, game.PreviousWaterFlowDirection, GroundTileScale);
    DrawRoadsideBushes(renderer, current, game.RoadScroll, 0.0f, split);
    DrawRoadsideBushes(renderer, previous, game.RoadScroll, split, CanvasHeight);
    DrawRoad(renderer, game, current, 0.0f, split, GroundTileScale, BridgeRailScale);
    DrawRoad(renderer, game, previous, split, CanvasHeight, GroundTileScale, BridgeRailScale);
}

void DrawRoadMarkings(RectBatch& batch, const Game& game)
{
    const float left = RoadLeft();
    const float right = RoadRight();
    BatchRect(batch, left, 0.0f, RoadEdgeWidth, CanvasHeight, RoadEdgeColor);
    BatchRect(batch, right - RoadEdgeWidth, 0.0f, RoadEdgeWidth, CanvasHeight, RoadEdgeColor);
    // 3.5 is half of DashWidth, and the floor puts the dash on a whole pixel: road edges adding up
    // to 480 give 236.5, drawn at 236.
    const float x = std::floor((left + right) * 0.5f - 3.5f);
    // Starts one pitch above the phase so that a dash entering at the top edge is not missing. A
    // phase of 40 puts the first dash at -22, where its 34 pixels reach down to 12, and the next
    // one at 40.
    for (int32_t y = WrapPhase(game.RoadScroll, DashPitchPixels) - DashPitchPixels; y <= LastDashY;
         y += DashPitchPixels) {
        BatchRect(batch, x, float(y), DashWidth, DashHeight, DashColor);
    }
    FlushRects(batch);
}

void DrawPickups(SDL_Renderer* renderer, const Game& game)
{
    for (const Pickup& p : game.Items) {
        DrawSprite(renderer, PickupSprite(p.Type), std::round(p.X), std::round(p.Y), PickupSize, PickupSize);
    }
}

void DrawObstacles(SDL_Renderer* renderer, const Game& game)
{
    for (const Obstacle& o : game.Obstacles) {
        const SpriteId sprite = ObstacleSprite(o.Type);
        const float x = std::round(o.X);
        const float y = std::round(o.Y);
        // The picture is 1.3 times the size held in the obstacle's record. The flash takes the
        // same rectangle, so it covers the sprite exactly.
        const float w = o.Width * ObstacleDrawScale;
        const float h = o.Height * ObstacleDrawScale;
        DrawSprite(renderer, sprite, x, y, w, h);
        DrawHitFlash(renderer, sprite, x, y, w, h, o.HitFlash);
    }
}

void DrawShots(SDL_Renderer* renderer, const Game& game)
{
    const int unit = PixelUnit(renderer);
    ShotBatch& shots = DrawBatches.shots;
    BeginShotBatch(shots, renderer, unit, true, PlayerShotOuter, PlayerShotInner);
    for (const PlayerBullet& b : game.Bullets) {
        BatchShot(shots, b.X, b.Y);
    }
    // Player and enemy shots share one batch object, so the first kind must be flushed before the
    // batch is begun again with the other colours.
    FlushShots(shots);
    BeginShotBatch(shots, renderer, unit, false, EnemyShotOuter, EnemyShotInner);
    for (const EnemyBullet& b : game.EnemyBullets) {
        BatchShot(shots, b.X, b.Y);
    }
    FlushShots(shots);
}

void DrawEnemies(SDL_Renderer* renderer, const Game& game)
{
    for (const Enemy& e : game.Enemies) {
        // The sprite follows the hit points left: an enemy hit down from 2 to 1 changes from the
        // heavy to the light picture.
        const SpriteId sprite = e.Hp > 1 ? SpriteEnemyHeavy : SpriteEnemyLight;
        const float x = std::round(e.X);
        const float y = std::round(e.Y);
        DrawSprite(renderer, sprite, x, y, EnemySize, EnemySize);
        DrawHitFlash(renderer, sprite, x, y, EnemySize, EnemySize, e.HitFlash);
    }
}

// Each explosion grows from nothing to its full radius while it fades out.
void DrawExplosions(RectBatch& batch, const Game& game)
{
    for (const Explosion& x : game.Explosions) {
        float t = x.Age / x.Life;
        // An explosion without a life (0 / 0) is over.
        t = std::isnan(t) ? 1.0f : std::clamp(t, 0.0f, 1.0f);
        // Radius and alpha run in opposite directions: with a colour alpha of 200, an explosion at
        // half its life has half its radius and alpha 100. An age beyond the life is clamped to
        // full size at alpha 0.
        const uint8_t alpha = uint8_t(float(PackedAlpha(x.Color)) * (1.0f - t));
        BatchDisc(batch, std::round(x.X), std::round(x.Y), x.MaxRadius * t, WithAlpha(x.Color, alpha));
    }
    FlushRects(batch);
}

// Blinking while immune: shown on the odd fifteenths of a second left.
bool PlayerShownThisFrame(float invulnerability)
{
    if (!(invulnerability > 0.0f)) {
        return true;
    }
    // With 0.5 seconds left, 7.5 truncates to 7 and the car shows; with 0.55, 8.25 truncates to 8
    // and it is hidden. The last fifteenth truncates to 0, so the car is hidden just before it
    // returns for good.
    return std::fmod(std::trunc(invulnerability * BlinksPerSecond), 2.0f) == 1.0f;
}

void DrawPlayer(SDL_Renderer* renderer, RectBatch& batch, const Game& game)
{
    if (game.playerDying || game.screenState == ScreenGameOver || !PlayerShownThisFrame(game.InvulnerabilityTimer)) {
        return;
    }
    const float x = std::round(game.Player.X);
    const float y = std::round(game.Player.Y);
    const bool invincible = game.InvincibilityPowerTimer > 0.0f;
    if (invincible) {
        BatchDisc(batch, x, y, AuraRadius, AuraColor);
        // The aura has to be out before the car's sprite is drawn, or it would lie over the car.
        FlushRects(batch);
    }
    const SpriteId sprite = PlayerSprite(invincible, game.DualWeaponPowerTimer > 0.0f);
    DrawSprite(renderer, sprite, x, y, PlayerSize, PlayerSize);
}

void DrawReadyBanner(SDL_Renderer* renderer, const Game& game)
{
    if (!(game.ReadyBanner > 0.0f)) {
        return;
    }
    const std::string& ready = Tr("Gameplay.Ready", "READY");
    // Centres the text on the road by its measured width, so a translation of another length stays
    // centred.
    const float x = (RoadLeft() + RoadRight()) * 0.5f - float(MeasureText(ready, ReadyTextScale)) * 0.5f;
    DrawText(renderer, ready, x, ReadyTextY, ReadyTextScale, ReadyColor);
}

void DrawShockWave(RectBatch& batch, const Game& game)
{
    if (!game.SpecialActive) {
        return;
    }
    // The radius is 40 while SpecialTimer equals ShockWaveSeconds, 250 at half of it and 460 at
    // zero. The centre is read from the player on each call, so the wave moves along with the car.
    const float radius = (1.0f - game.SpecialTimer / ShockWaveSeconds) * ShockWaveGrowth + ShockWaveStartRadius;
    BatchDisc(batch, std::round(game.Player.X), std::round(game.Player.Y), radius, ShockWaveColor);
    FlushRects(batch);
}

} // namespace

// The frame batch is begun once and then filled and flushed by several helpers, so BeginRectBatch
// has to stay ahead of them all. The shock wave comes last and its translucent disc therefore
// tints the HUD and the banner as well.
void DrawGameplay(SDL_Renderer* renderer, const Game& game)
{
    RectBatch& batch = DrawBatches.frame;
    BeginRectBatch(batch, renderer);
    DrawBackground(renderer, game);
    DrawRoadMarkings(batch, game);
    DrawPickups(renderer, game);
    DrawObstacles(renderer, game);
    DrawShots(renderer, game);
    DrawEnemies(renderer, game);
    DrawExplosions(batch, game);
    DrawPlayer(renderer, batch, game);
    DrawHud(renderer, game);
    DrawReadyBanner(renderer, game);
    DrawShockWave(batch, game);
}
