/*
 * Pins down which random numbers a gameplay frame draws, and in what order. Arrange sets up the
 * road, Follow takes the expected draws from a reference generator, UpdateGameplay runs the real
 * frame, and ExpectPredicted compares the results. Follow reads the arranged state, so it has to
 * run after Arrange and before the update. Equal generators afterwards show that no draw was added
 * or lost. A separate test plays two runs from one seed and expects the same outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>
#include <random>

#include "GameTestSupport.h"
#include "game/Gameplay.h"
#include "game/Random.h"
#include "game/Spawning.h"

namespace {

struct FrameScript {
    bool enemySpawn;
    bool pickupSpawn;
    bool obstacleSpawn;
    int deciding;     // enemies with a lane decision due
    // May be larger than deciding: the loops stop at deciding, so 1 deciding with 2 firing gives
    // one shot.
    int firing;       // of those, how many also fire
    bool kill;        // a shot destroys an enemy
    bool waterBegins; // the frame crosses into a water stage
};

// Sets up the road for one scripted frame; everything sits far from the player.
void Arrange(Game& game, const FrameScript& script, int32_t stageBefore)
{
    game.Enemies.clear();
    game.Obstacles.clear();
    game.Items.clear();
    game.Bullets.clear();
    game.EnemyBullets.clear();
    game.InvincibilityPowerTimer = FarFutureSeconds;
    // A timer at zero is due in this frame even when dt is 0, and a far-future one stays out of
    // the way.
    game.SpawnTimer = script.enemySpawn ? 0.0f : FarFutureSeconds;
    game.ItemSpawnTimer = script.pickupSpawn ? 0.0f : FarFutureSeconds;
    game.ObstacleSpawnTimer = script.obstacleSpawn ? 0.0f : FarFutureSeconds;
    for (int i = 0; i < script.deciding; ++i) {
        // Three enemies take lanes 1, 3 and 5 at 150, 190 and 230, clear of each other and of the
        // target in lane 8.
        Enemy e = EnemyInLane(1 + 2 * i, 150.0f + 40.0f * float(i), 1 + i % 2);
        e.AiTimer = 0.0f;
        e.FireCooldown = i < script.firing ? 0.0f : FarFutureSeconds;
        game.Enemies.push_back(e);
    }
    if (script.kill) {
        Enemy target = EnemyInLane(8, 400.0f);
        target.Speed = 0.0f;
        // Added after the deciding enemies, so its removal leaves their indices as Follow and
        // ExpectPredicted use them.
        game.Enemies.push_back(target);
        // The bullet starts one unit from a target that stands still, so it hits even in a frame
        // with dt 0.
        game.Bullets.push_back(PlayerBullet{LaneCenterX(8), 401.0f, 0.0f, 2.0f});
    }
    // A water stage starts with stage 2 (from 1) or 11 (from 10).
    game.Stage = stageBefore;
    // A stage lasts 26 seconds. From stage 10, 260 seconds crosses into stage 11, while 9 * 26 + 1
    // = 235 lies one second into stage 10.
    game.GameTime = script.waterBegins ? float(stageBefore) * 26.0f : float(stageBefore - 1) * 26.0f + 1.0f;
    if (script.waterBegins) {
        game.PreviousStage = stageBefore;
    }
}

// What the random draws give for one scripted frame.
struct Expected {
    float spawnedAiTimer = 0.0f;
    float spawnedFireCooldown = 0.0f;
    float spawnTimer = 0.0f;
    int32_t itemType = -1;
    float itemSpawnTimer = 0.0f;
    int32_t obstacleType = -1;
    float obstacleSpawnTimer = 0.0f;
    std::vector<float> aiTimers;
    // Holds entries for the firing enemies only. They come first on the road, so the enemy's index
    // fits here too.
    std::vector<float> fireCooldowns;
    bool dropped = false;
    int32_t dropType = -1;
    int32_t flow = 0;
};

float ChoiceTotal(const Game& game)
{
    // The weights depend on the game's state. Their sum stretches a draw from 0..1 over the range
    // ChooseItemType expects.
    const std::array<float, 4> w = ItemWeights(game);
    return w[0] + w[1] + w[2] + w[3];
}

// Takes the frame's draws from the reference, from the arranged state, in the order a frame makes them:
// enemy spawn, pickup, obstacle, each enemy's lane decision and shot, the kill's drop, the water flow.
Expected Follow(std::mt19937& reference, const Game& arranged, const FrameScript& script)
{
    Expected x;
    // The stage before the frame counts, even when the frame crosses into the next one. Going from
    // 10 to 11, the spawn factor is 1 - 0.045 * 9 = 0.595, not the 0.55 of stage 11.
    const float stage = float(arranged.Stage);
    LaneOrder lanes;
    if (script.enemySpawn) {
        // The kind and the lane order are not compared, but their draws must be taken, or each
        // later prediction would come from the wrong numbers.
        RandomUniform(reference); // kind
        x.spawnedAiTimer = RandomUniform(reference, 0.18f, 0.42f);
        x.spawnedFireCooldown = RandomUniform(reference, 0.55f, 1.25f);
        ShuffledLaneOrder(lanes, reference);
        x.spawnTimer = RandomUniform(reference, 0.72f, 1.2f) * std::max(0.45f, 1.0f - 0.045f * (stage - 1.0f));
    }
    if (script.pickupSpawn) {
        x.itemType = ChooseItemType(arranged, RandomUniform(reference) * ChoiceTotal(arranged));
        ShuffledLaneOrder(lanes, reference);
        x.itemSpawnTimer = RandomUniform(reference, 9.0f, 14.0f);
    }
    if (script.obstacleSpawn) {
        const float u = RandomUniform(reference);
        x.obstacleType = u < 0.5f ? ObstacleBarrier : (u < 0.82f ? ObstacleLog : ObstacleRock);
        ShuffledLaneOrder(lanes, reference);
        x.obstacleSpawnTimer = RandomUniform(reference, 0.85f, 1.35f) * std::max(1.45f, 3.2f - 0.16f * stage);
    }
    // Stage 1 gives a factor of 1. Stage 10 would give 0.775 and is held at 0.88.
    const float fireFactor = std::clamp(1.0f - 0.025f * (stage - 1.0f), 0.88f, 1.0f);
    for (int i = 0; i < script.deciding; ++i) {
        const bool heavy = arranged.Enemies[size_t(i)].Hp > 1;
        const float u = RandomUniform(reference);
        // The number of draws depends on the value drawn: 0.7 costs one more for the coin, while
        // 0.5 or 0.9 does not.
        if (u >= 0.62f && u < 0.87f) {
            RandomCoin(reference);
        }
        x.aiTimers.push_back(RandomUniform(reference) * 0.32f + (heavy ? 0.2f : 0.28f));
        // The shot's draw directly follows the same enemy's decision, before the next enemy draws
        // anything.
        if (i < script.firing) {
            x.fireCooldowns.push_back((RandomUniform(reference) * 0.55f + (heavy ? 0.9f : 1.18f)) * fireFactor);
        }
    }
    // Without a kill no drop draw is taken, and the type is drawn only after a draw below 0.08.
    if (script.kill && RandomUniform(reference) < 0.08f) {
        x.dropped = true;
        x.dropType = ChooseItemType(arranged, RandomUniform(reference) * ChoiceTotal(arranged));
    }
    if (script.waterBegins) {
        x.flow = RandomDirection(reference);
    }
    return x;
}

// dt: the spawned enemy's timers already count down in the frame that adds it.
void ExpectPredicted(const Game& game, const FrameScript& script, const Expected& x, float dt)
{
    for (int i = 0; i < script.deciding; ++i) {
        // These timers are set anew after the frame's countdown, so dt is not subtracted as it is
        // for the spawned enemy. A failing ASSERT further down leaves only this helper, and the
        // calling test goes on.
        EXPECT_FLOAT_EQ(game.Enemies[size_t(i)].AiTimer, x.aiTimers[size_t(i)]) << "enemy " << i;
        if (i < script.firing) {
            EXPECT_FLOAT_EQ(game.Enemies[size_t(i)].FireCooldown, x.fireCooldowns[size_t(i)]) << "enemy " << i;
        }
    }
    if (script.enemySpawn) {
        ASSERT_EQ(game.Enemies.size(), size_t(script.deciding) + 1);
        EXPECT_NEAR(game.Enemies.back().AiTimer, x.spawnedAiTimer - dt, 1e-6f);
        EXPECT_NEAR(game.Enemies.back().FireCooldown, x.spawnedFireCooldown - dt, 1e-6f);
        EXPECT_FLOAT_EQ(game.SpawnTimer, x.spawnTimer);
    }
    // The timed pickup is stored before the kill's drop. The index moves past each expected item,
    // so at the end it is also the exact number of items allowed.
    size_t item = 0;
    if (script.pickupSpawn) {
        ASSERT_GT(game.Items.size(), item);
        EXPECT_EQ(game.Items[item++].Type, x.itemType);
        EXPECT_FLOAT_EQ(game.ItemSpawnTimer, x.itemSpawnTimer);
    }
    if (x.dropped) {
        ASSERT_GT(game.Items.size(), item);
        EXPECT_EQ(game.Items[item++].Type, x.dropType);
    }
    EXPECT_EQ(game.Items.size(), item);
    if (script.obstacleSpawn) {
        ASSERT_EQ(game.Obstacles.size(), 1u);
        EXPECT_EQ(game.Obstacles[0].Type, x.obstacleType);
        EXPECT_FLOAT_EQ(game.ObstacleSpawnTimer, x.obstacleSpawnTimer);
    }
    if (script.waterBegins) {
        EXPECT_EQ(game.WaterFlowDirection, x.flow);
    }
}

TEST(DrawOrder, OneFrameWithEveryKindOfDraw)
{
    const FrameScript script{true, true, true, 3, 2, true, true};
    int drops = 0;
    // A drop has a chance of 0.08, so 80 seeds give about six of them.
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        LogicalWidthScope width;
        Game game;
        StartQuietRun(game, seed);
        Arrange(game, script, 10);
        // Copied before the update, so that both generators start the frame from the same state.
        std::mt19937 reference = game.rng;
        const Expected x = Follow(reference, game, script);

        UpdateGameplay(game, 0.01f, GameplayInput{});

        ASSERT_EQ(game.Stage, 11);
        ASSERT_TRUE(game.rng == reference) << "seed " << seed;
        ExpectPredicted(game, script, x, 0.01f);
        drops += x.dropped;
    }
    EXPECT_GT(drops, 0); // the drop's own draw was exercised
}

TEST(DrawOrder, ScriptedSequenceOfFrames)
{
    LogicalWidthScope width;
    Game game;
    StartQuietRun(game, 2024);
    // Copied once for the whole sequence: a wrong draw in one frame is not hidden by a fresh copy
    // in the next.
    std::mt19937 reference = game.rng;
    int waterStarts = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // The different periods mix the events, from frames with few draws to frames with nearly
        // all of them. Frame 0 enters water from stage 1, frame 11 from stage 10.
        const FrameScript script{frame % 2 == 0, frame % 3 == 0, frame % 5 == 0, frame % 4,
                                 (frame / 4) % 3, frame % 7 < 3,   frame % 11 == 0};
        Arrange(game, script, frame % 22 < 11 ? 1 : 10);
        const Expected x = Follow(reference, game, script);
        const float dt = frame % 6 == 0 ? 0.0f : 0.016f;
        // Follow knows nothing of the input, so the player's actions must not take draws from this
        // generator.
        UpdateGameplay(game, dt, GameplayInput{frame % 3 == 0, false, frame % 2 == 0, false});
        ASSERT_TRUE(game.rng == reference) << "frame " << frame;
        ExpectPredicted(game, script, x, dt);
        ASSERT_FALSE(game.playerDying);
        waterStarts += script.waterBegins;
    }
    EXPECT_GT(waterStarts, 0);
}

// Two runs with one seed and one input script stay identical in every field.
void ExpectSameRun(const Game& a, const Game& b)
{
    EXPECT_TRUE(a.rng == b.rng);
    EXPECT_EQ(a.screenState, b.screenState);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Stage, b.Stage);
    EXPECT_EQ(a.GameTime, b.GameTime);
    EXPECT_EQ(a.PlayerLane, b.PlayerLane);
    EXPECT_EQ(a.Player.Hp, b.Player.Hp);
    EXPECT_EQ(a.AmmoMeter, b.AmmoMeter);
    EXPECT_EQ(a.WaterFlowDirection, b.WaterFlowDirection);
    auto same = [](const auto& x, const auto& y) {
        // The bytes are compared, so even the smallest difference in a float counts. Empty vectors
        // are settled first because their data pointer may be null.
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
    };
    EXPECT_TRUE(same(a.Enemies, b.Enemies));
    EXPECT_TRUE(same(a.Obstacles, b.Obstacles));
    EXPECT_TRUE(same(a.Items, b.Items));
    EXPECT_TRUE(same(a.Bullets, b.Bullets));
    EXPECT_TRUE(same(a.EnemyBullets, b.EnemyBullets));
    EXPECT_TRUE(same(a.Explosions, b.Explosions));
}

TEST(DrawOrder, SeededRunReplaysIdentically)
{
    LogicalWidthScope width;
    Game first;
    Game second;
    // Seeded before the run starts, so any draws made by the start are covered too.
    first.rng.seed(99);
    second.rng.seed(99);
    StartNewRun(first);
    StartNewRun(second);
    // The input has its own generator and leaves the games' draws alone.
    std::mt19937 script(5);
    for (int frame = 0; frame < 6000; ++frame) {
        const uint32_t bits = static_cast<uint32_t>(script());
        // The two lowest bits give the first input, the second or neither, but not both. The last
        // input is set in one frame out of sixteen.
        const GameplayInput input{(bits & 3u) == 1u, (bits & 3u) == 2u, (bits & 4u) != 0, (bits & 0xF0u) == 0x10u};
        // The top five bits give a step of 0 to 31 ms.
        const float dt = float(bits >> 27) * 0.001f;
        for (Game* g : {&first, &second}) {
            if (g->screenState == ScreenGameOver) {
                // The generator is not seeded again here, so the new run continues its sequence
                // and both games must restart in the same frame to stay equal.
                StartNewRun(*g);
            }
            UpdateGameplay(*g, dt, input);
            // No audio empties the queue in this test, so it is cleared by hand.
            g->sfxQueueCount = 0;
        }
    }
    ExpectSameRun(first, second);
}

} // namespace
