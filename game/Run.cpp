/*
 * Starts a run, applies damage to the player and keeps the list of explosions. StartNewRun sets up
 * the health, stocks and timers that DamagePlayer later reads and changes. An accepted hit starts
 * an immunity time and ends in one of three ways: the player survives, respawns on a stock, or
 * begins dying with HasRunState cleared. Explosions are appended at age 0 and leave the list once
 * AgeExplosions finds their life used up.
 */
#include "game/Run.h"

#include <algorithm>
#include <cstdint>

#include "app/Game.h"
#include "audio/SfxQueue.h"
#include "game/Random.h"
#include "game/Road.h"
#include "persist/SaveRequests.h"

void StartNewRun(Game& game)
{
    game.Score = 0;
    game.screenState = ScreenPlaying;
    game.Stage = 1;
    game.PreviousStage = 1;

    const int32_t direction = RandomDirection(game.rng);
    game.WaterFlowDirection = direction;
    game.PreviousWaterFlowDirection = direction;

    game.CurrentScrollSpeed = StageScrollSpeed(1);
    game.StageTransition = 1.0f;
    game.GameTime = 0.0f;
    game.RoadScroll = 0.0f;

    game.SpawnTimer = 0.0f; // the first enemy comes on the first frame
    game.ObstacleSpawnTimer = NewRunObstacleSpawnSeconds;
    game.ItemSpawnTimer = NewRunItemSpawnSeconds;
    game.ReadyBanner = ReadyBannerSeconds;

    game.InvulnerabilityTimer = 0.0f;
    game.LaneMoveCooldown = 0.0f;
    game.AmmoRegenPause = 0.0f;
    game.AmmoMeter = AmmoMax;

    game.optionsReturnState = ScreenMainMenu;
    game.helpReturnState = ScreenMainMenu;

    game.Player.Y = PlayerStartY;
    game.Player.Radius = 12.0f;
    game.Player.Hp = PlayerMaxHp;
    game.Player.MaxHp = PlayerMaxHp;

    game.Bombs = 3;
    game.FirstAidKits = 0;
    game.PlayerLane = RespawnLane;
    game.SpecialActive = false;
    game.SpecialTimer = 0.0f;
    game.InvincibilityPowerTimer = 0.0f;
    game.DualWeaponPowerTimer = 0.0f;
    game.playerDying = false;
    game.deathTimer = 0.0f;
    game.creditsScroll = 0.0f;
    game.pauseMenuSelection = 0;

    game.Player.Stocks = 2;
    game.Player.FireCooldown = 0.0f;
    game.Player.X = LaneCenterX(RespawnLane);

    game.Bullets.clear();
    game.EnemyBullets.clear();
    game.Enemies.clear();
    game.Obstacles.clear();
    game.Items.clear();
    game.Explosions.clear();

    game.HasRunState = true;
    std::fill(std::begin(game.sfxQueue), std::end(game.sfxQueue), SfxId{});
    game.sfxQueueCount = 0;

    // Requested last, when the fields above already hold their start values.
    RequestSave(game, 0.0f);
}

void DamagePlayer(Game& game, int32_t amount)
{
    if (game.InvulnerabilityTimer > 0.0f || game.InvincibilityPowerTimer > 0.0f || game.screenState != ScreenPlaying ||
        game.playerDying) {
        return;
    }
    PlayerState& player = game.Player;
    // Widened so a huge amount cannot wrap the health around to a large positive value.
    player.Hp = static_cast<int32_t>(std::clamp<int64_t>(int64_t(player.Hp) - amount, INT32_MIN, INT32_MAX));
    game.InvulnerabilityTimer = HitImmunitySeconds;
    AddExplosion(game, player.X, player.Y, PlayerHitExplosion);
    QueueSfx(game, PlayerHit);
    if (player.Hp >= 1) {
        return;
    }

    QueueSfx(game, PlayerDeath);
    // With the two stocks of a new run and none gained, the third loss of all health is the final
    // one.
    if (player.Stocks >= 1) {
        player.Stocks -= 1;
        game.PlayerLane = RespawnLane;
        player.Hp = player.MaxHp;
        player.X = LaneCenterX(RespawnLane);
        player.Y = PlayerStartY;
        // Replaces the 1 s of hit immunity set above with 2 s.
        game.InvulnerabilityTimer = RespawnImmunitySeconds;
        game.LaneMoveCooldown = 0.0f;
        // The player has already moved, so this one shows at the respawn point, while the hit
        // explosion stays where the player was hit.
        AddExplosion(game, player.X, player.Y, RespawnExplosion);
        return;
    }

    // From here the guard at the top turns away further hits, so the death sequence cannot start
    // twice.
    game.playerDying = true;
    // A dead player's run must never be saved as one that can be continued.
    game.HasRunState = false;
    player.Hp = 0;
    game.deathTimer = DeathCountdownSeconds;
    player.FireCooldown = 0.0f;
    // Clearing invalidates iterators and references into both bullet lists, so a caller that loops
    // over them must not go on using its own after this call.
    game.Bullets.clear();
    game.EnemyBullets.clear();
    AddExplosion(game, player.X, player.Y, LastStockFirstExplosion);
    AddExplosion(game, player.X, player.Y, LastStockSecondExplosion);
}

void AddExplosion(Game& game, float x, float y, float life, float maxRadius, PackedColor color)
{
    game.Explosions.push_back(Explosion{x, y, 0.0f, life, maxRadius, color});
}

void AddExplosion(Game& game, float x, float y, const ExplosionKind& kind)
{
    AddExplosion(game, x, y, kind.Life, kind.MaxRadius, kind.Color);
}

void AgeExplosions(Game& game, float dt)
{
    for (Explosion& e : game.Explosions) {
        e.Age += dt;
    }
    // The negated test also drops an explosion whose age or life is NaN, which would otherwise
    // stay forever.
    std::erase_if(game.Explosions, [](const Explosion& e) { return !(e.Age < e.Life); });
}

int32_t RandomDirection(std::mt19937& rng) { return RandomCoin(rng) == 0 ? -1 : 1; }
