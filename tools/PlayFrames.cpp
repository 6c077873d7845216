// velmora-frames OUTPUT_DIR: plays scripted runs and writes PNGs of playing frames through the
// game's own drawing: stage 1 with the READY banner and in full play, the water of stage 3, a
// theme change from water to earth, grass under the bomb's shock wave, the powers with hit
// flashes, and the classic 4:3 canvas and a half-size output where sprites snap to 2 pixels.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"
#include "gfx/GameplayDraw.h"
#include "gfx/SpriteAtlas.h"
#include "tools/ArtRender.h"
#include "tools/Offscreen.h"
#include "tools/Png.h"

namespace {

constexpr float StepSeconds = 1.0f / 60.0f;

// A hidden window of the output size showing the W x 720 canvas, with the atlas.
struct FrameWindow {
    FrameWindow(int outputW, int outputH, int logicalW) : canvas("velmora-frames", outputW, outputH, logicalW)
    {
        LogicalWidth = logicalW;
        ok = canvas.renderer && BuildTextureAtlas(canvas.renderer);
    }
    ~FrameWindow() { LogicalWidth = 1280; }

    OffscreenWindow canvas;
    bool ok = false;
};

// Steers like a careful player: keeps firing and moves toward the lane whose nearest danger
// ahead is farthest away, looking two lanes to each side.
GameplayInput AutoPilot(const Game& game)
{
    const auto nearestDanger = [&](int32_t lane) {
        float nearest = 1.0e9f;
        const float x = LaneCenterX(lane);
        const float playerY = game.Player.Y;
        for (const Enemy& e : game.Enemies) {
            if (e.Lane == lane && e.Y < playerY + 10.0f) {
                nearest = std::min(nearest, playerY - e.Y);
            }
        }
        for (const Obstacle& o : game.Obstacles) {
            if (o.Lane == lane && o.Y < playerY + 10.0f) {
                nearest = std::min(nearest, playerY - o.Y);
            }
        }
        for (const EnemyBullet& b : game.EnemyBullets) {
            if (std::fabs(b.X - x) < 8.0f && b.Y < playerY + 4.0f) {
                nearest = std::min(nearest, (playerY - b.Y) * 1.5f);
            }
        }
        return nearest;
    };
    int32_t best = game.PlayerLane;
    float bestDistance = nearestDanger(best);
    for (int32_t lane = std::max(0, game.PlayerLane - 2); lane <= std::min(LaneCount - 1, game.PlayerLane + 2);
         ++lane) {
        const float distance = nearestDanger(lane) - 6.0f * float(std::abs(lane - game.PlayerLane));
        if (distance > bestDistance + 20.0f) {
            best = lane;
            bestDistance = distance;
        }
    }
    return GameplayInput{best < game.PlayerLane, best > game.PlayerLane, true, false};
}

// Plays for the given time; the car is kept alive so the scene stays a scene of play.
void Play(Game& game, float seconds, const std::function<GameplayInput(const Game&)>& steer = AutoPilot)
{
    for (float t = 0.0f; t < seconds; t += StepSeconds) {
        UpdateGameplay(game, StepSeconds, steer(game));
        if (game.Player.Hp < 45) {
            game.Player.Hp = game.Player.MaxHp;
        }
        game.Player.Stocks = std::max(game.Player.Stocks, 1);
        game.sfxQueueCount = 0;
    }
}

// A few more frames while the car blinks out of sight, so the picture shows it.
void PlayUntilCarShows(Game& game)
{
    while (game.InvulnerabilityTimer > 0.0f && std::fmod(std::trunc(game.InvulnerabilityTimer * 15.0f), 2.0f) != 1.0f) {
        Play(game, StepSeconds);
    }
}

// A run started and moved to the start of a stage, as if the stages before had been played.
void StartAtStage(Game& game, uint32_t seed, int32_t stage, float intoStage)
{
    game.rng.seed(seed);
    StartNewRun(game);
    game.ReadyBanner = 0.0f;
    game.Stage = stage;
    game.PreviousStage = stage;
    game.GameTime = float(stage - 1) * StageSeconds + intoStage;
    game.CurrentScrollSpeed = StageScrollSpeed(stage);
    game.RoadScroll = game.GameTime * 130.0f;
    game.Score = int64_t(stage) * 9000 + 420;
    game.HighScore = 250000;
}

ArtImage Capture(const FrameWindow& frame, const Game& game)
{
    SDL_Renderer* renderer = frame.canvas.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawGameplay(renderer, game);
    ArtImage image = ReadRendererImage(renderer);
    SDL_RenderPresent(renderer);
    return image;
}

struct Scene {
    const char* name;
    int outputW;
    int outputH;
    int logicalW;
    std::function<void(Game&)> play;
};

void Describe(const char* name, const Game& g)
{
    std::printf("  %-24s stage %d (from %d), transition %.2f, %zu enemies, %zu obstacles, %zu pickups, "
                "%zu + %zu shots, %zu explosions, car at (%.0f, %.0f)%s%s\n",
                name, g.Stage, g.PreviousStage, double(g.StageTransition), g.Enemies.size(), g.Obstacles.size(),
                g.Items.size(), g.Bullets.size(), g.EnemyBullets.size(), g.Explosions.size(), double(g.Player.X),
                double(g.Player.Y), g.ReadyBanner > 0.0f ? ", READY" : "", g.SpecialActive ? ", shock wave" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    const OffscreenSdl sdl(SDL_INIT_VIDEO);
    if (!sdl.ok) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }

    const Scene scenes[] = {
        {"Stage1Ready", 1280, 720, 1280,
         [](Game& g) {
             g.rng.seed(1);
             StartNewRun(g);
             Play(g, 1.2f);
         }},
        {"Stage1Battle", 1280, 720, 1280,
         [](Game& g) {
             g.rng.seed(2);
             StartNewRun(g);
             Play(g, 21.0f);
             PlayUntilCarShows(g);
         }},
        {"Stage3Water", 1280, 720, 1280,
         [](Game& g) {
             StartAtStage(g, 3, 3, 2.0f);
             g.WaterFlowDirection = -1;
             Play(g, 14.0f);
             PlayUntilCarShows(g);
         }},
        {"Stage3To4Transition", 1280, 720, 1280,
         [](Game& g) {
             StartAtStage(g, 4, 3, 19.0f);
             Play(g, 9.6f); // the earth comes in from the top four seconds after the change
         }},
        {"Stage8GrassShockWave", 1280, 720, 1280,
         [](Game& g) {
             StartAtStage(g, 8, 8, 1.0f);
             Play(g, 11.0f);
             while (g.InvulnerabilityTimer > 0.0f) {
                 Play(g, StepSeconds); // a blinking car would hide under the wave
             }
             g.Bombs = std::max(g.Bombs, 2);
             Play(g, 0.25f, [](const Game& game) {
                 GameplayInput input = AutoPilot(game);
                 input.bomb = !game.SpecialActive;
                 return input;
             });
         }},
        {"Stage6PowersAndFlashes", 1280, 720, 1280,
         [](Game& g) {
             StartAtStage(g, 6, 6, 3.0f);
             Play(g, 10.0f);
             g.InvincibilityPowerTimer = 4.0f;
             g.DualWeaponPowerTimer = 4.0f;
             Play(g, 1.5f);
             for (Enemy& e : g.Enemies) {
                 e.HitFlash = 0.06f;
             }
             for (Obstacle& o : g.Obstacles) {
                 o.HitFlash = 0.1f;
             }
         }},
        {"Stage5EarthClassic960", 960, 720, 960,
         [](Game& g) {
             StartAtStage(g, 5, 5, 2.0f);
             Play(g, 12.0f);
             PlayUntilCarShows(g);
         }},
        {"Stage2WaterHalfSize", 640, 360, 1280,
         [](Game& g) {
             StartAtStage(g, 9, 2, 1.0f);
             g.PreviousStage = 1;
             g.StageTransition = 0.0f;
             Play(g, 3.0f);
             PlayUntilCarShows(g);
         }},
    };

    bool ok = true;
    std::printf("writing to %s\n", out.string().c_str());
    for (const Scene& scene : scenes) {
        FrameWindow frame(scene.outputW, scene.outputH, scene.logicalW);
        if (!frame.ok) {
            std::fprintf(stderr, "set-up failed: %s\n", SDL_GetError());
            ok = false;
            continue;
        }
        Game game;
        scene.play(game);
        const ArtImage image = Capture(frame, game);
        const std::filesystem::path path = out / (std::string(scene.name) + ".png");
        if (image.pixels.empty() || !WritePngFile(path.string(), image)) {
            std::fprintf(stderr, "could not write %s\n", path.string().c_str());
            ok = false;
            continue;
        }
        Describe(scene.name, game);
    }
    return ok ? 0 : 1;
}
