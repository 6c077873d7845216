// Hostile values in SaveState.bin, loaded and then played and drawn for a few frames with shots,
// lane moves and a bomb: nothing loaded may overflow when play changes it or leave the ranges play
// keeps. Under the sanitizers the first overflow stops the test.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "SaveBytes.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "gfx/GameplayDraw.h"
#include "gfx/SpriteAtlas.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "support/Headless.h"

namespace {

using namespace savebytes;

constexpr double Infinity = std::numeric_limits<double>::infinity();
// The largest finite float, as a double for Dbl. It survives narrowing to float, but doubling it
// there gives infinity, so it tests arithmetic where Infinity tests conversion.
constexpr double FloatMax = double(std::numeric_limits<float>::max());
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
// At a sixtieth of a second per frame this is 1.5 seconds of play.
constexpr int PlayedFrames = 90;

// The members are already encoded key and value pairs, simply joined end to end; the same holds
// for the elements of List.
std::string Object(const std::string& members) { return Obj + members + End; }
std::string List(const char* key, const std::string& elements) { return Key(key, Arr + elements + End); }
std::string Color(const std::string& channel) { return Key("Color", Object(channel)); }

// An enemy 300 px down the canvas that keeps its lane for the first frames.
std::string EnemyAt(int32_t lane, const std::string& members)
{
    // At 60 frames a second an AiTimer of 0.5 lasts about 30 frames, and it lies within the 0 to
    // 0.6 that loaded timers must keep. The case's own members come last.
    return Object(Key("Lane", I32(lane)) + Key("Y", Dbl(300)) + Key("AiTimer", Dbl(0.5)) + members);
}

// A player's shot waiting where a target in this lane, 300 px down the canvas, will be.
std::string ShotAt(int32_t lane)
{
    // Speed 0 keeps the shot at the target's height, so the hit does not depend on how far a shot
    // travels in a frame.
    return Object(Key("X", Dbl(LaneCenterX(lane))) + Key("Y", Dbl(300)) + Key("Speed", Dbl(0)));
}

struct HostileCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name; without it, a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
    // Encoded members of the run only; SaveFile wraps them into a complete file.
    std::string run;
};

// Each case names just the fields it drives to an extreme. In ExtremeHp the targets stand in lanes
// 1, 3, 5, 6 and 8 and each has a shot waiting in its lane, so damage is really taken from the
// loaded value: subtracting 1 from Int32Min would already overflow.
const HostileCase HostileCases[] = {
    {"InfinityInIntegerAndBooleanFields",
     Key("Stage", Dbl(Infinity)) + Key("PreviousStage", Dbl(-Infinity)) + Key("WaterFlowDirection", Dbl(Infinity))
         + Key("Bombs", Dbl(Infinity)) + Key("FirstAidKits", Dbl(-Infinity)) + Key("PlayerLane", Dbl(Infinity))
         + Key("SpecialActive", Dbl(Infinity))
         + Key("Player", Object(Key("Hp", Dbl(-Infinity)) + Key("MaxHp", Dbl(Infinity)) + Key("Stocks", Dbl(Infinity))))
         + List("EnemyBullets", Object(Key("Damage", Dbl(-Infinity))))
         + List("Enemies", Object(Key("Lane", Dbl(Infinity)) + Key("Hp", Dbl(-Infinity)) + Key("Score", Dbl(Infinity))
                                  + Color(Key("R", Dbl(Infinity)))))
         + List("Obstacles", Object(Key("Lane", Dbl(-Infinity)) + Key("Hp", Dbl(Infinity))
                                    + Key("Score", Dbl(-Infinity)) + Key("Type", Dbl(Infinity))))
         + List("Items", Object(Key("Lane", Dbl(Infinity)) + Key("Type", Dbl(-Infinity))))
         + List("Explosions", Object(Color(Key("A", Dbl(-Infinity)))))},
    {"ExtremeHp",
     Key("Player", Object(Key("Hp", I32(Int32Min)) + Key("MaxHp", I32(Int32Max))))
         + List("Enemies", EnemyAt(1, Key("Hp", I32(Int32Min))) + EnemyAt(3, Key("Hp", I32(Int32Max)))
                               + EnemyAt(5, Key("Hp", I32(0))))
         + List("Obstacles", Object(Key("Lane", I32(6)) + Key("Y", Dbl(300)) + Key("Hp", I32(Int32Min)))
                                 + Object(Key("Lane", I32(8)) + Key("Y", Dbl(300)) + Key("Hp", I32(Int32Max))))
         + List("Bullets", ShotAt(1) + ShotAt(3) + ShotAt(5) + ShotAt(6) + ShotAt(8))},
    {"ExtremeLanes",
     Key("PlayerLane", I32(Int32Min))
         + List("Enemies", Object(Key("Lane", I32(Int32Max))) + Object(Key("Lane", I32(Int32Min))))
         + List("Obstacles", Object(Key("Lane", I32(Int32Min))))
         + List("Items", Object(Key("Lane", I32(Int32Max))) + Object(Key("Lane", I32(Int32Min))))},
    {"ExtremeTimersAndMeters",
     [] {
         // A lambda called on the spot lets a table entry assemble its text with a loop.
         std::string run;
         for (const char* key : {"GameTime", "RoadScroll", "CurrentScrollSpeed", "StageTransition", "SpawnTimer",
                                 "ObstacleSpawnTimer", "ItemSpawnTimer", "ReadyBanner", "InvulnerabilityTimer",
                                 "LaneMoveCooldown", "AmmoRegenPause", "SpecialTimer", "InvincibilityPowerTimer",
                                 "DualWeaponPowerTimer"}) {
             run += Key(key, Dbl(FloatMax));
         }
         // Some fields take the negative extreme to cover the other end. An explosion with Age at
         // -FloatMax and Life at FloatMax has a difference of twice FloatMax, which no float can
         // hold.
         return run + Key("AmmoMeter", Dbl(-FloatMax)) + Key("SpecialActive", Bool(true))
             + Key("Player", Object(Key("FireCooldown", Dbl(FloatMax))))
             + List("Enemies", Object(Key("HitFlash", Dbl(FloatMax)) + Key("AiTimer", Dbl(FloatMax))
                                      + Key("FireCooldown", Dbl(-FloatMax))))
             + List("Obstacles", Object(Key("HitFlash", Dbl(-FloatMax))))
             + List("Explosions", Object(Key("Age", Dbl(-FloatMax)) + Key("Life", Dbl(FloatMax))));
     }()},
    {"ExtremeCounts",
     Key("Score", I64(std::numeric_limits<int64_t>::max())) + Key("Stage", I32(Int32Max))
         + Key("PreviousStage", I32(Int32Min)) + Key("Bombs", I32(Int32Max)) + Key("FirstAidKits", I32(Int32Min))
         + Key("Player", Object(Key("Stocks", I32(Int32Max))))
         + List("EnemyBullets", Object(Key("Damage", I32(Int32Max))) + Object(Key("Damage", I32(Int32Min))))
         + List("Enemies", Object(Key("Score", I32(Int32Max))) + Object(Key("Score", I32(Int32Min))))
         + List("Obstacles", Object(Key("Score", I32(Int32Min))))},
    {"ExtremePositionsSpeedsAndSizes",
     [] {
         // The two sets have opposite signs in each member, so mixing them in one list pushes
         // differences as well as sums out of range: FloatMax minus -FloatMax is infinite in
         // float.
         const std::string far = Key("X", Dbl(FloatMax)) + Key("Y", Dbl(-FloatMax)) + Key("Speed", Dbl(FloatMax));
         const std::string near = Key("X", Dbl(-FloatMax)) + Key("Y", Dbl(FloatMax)) + Key("Speed", Dbl(-FloatMax));
         return Key("Player", Object(Key("Y", Dbl(FloatMax)) + Key("Radius", Dbl(FloatMax))))
             + List("Bullets", Object(far + Key("Radius", Dbl(FloatMax))) + Object(near))
             + List("EnemyBullets", Object(far + Key("Radius", Dbl(-FloatMax))) + Object(near))
             + List("Enemies", Object(far + Key("Radius", Dbl(FloatMax))) + Object(near))
             + List("Obstacles", Object(far + Key("Width", Dbl(FloatMax)) + Key("Height", Dbl(-FloatMax)))
                                     + Object(near))
             + List("Items", Object(far + Key("Radius", Dbl(-FloatMax))) + Object(near))
             + List("Explosions", Object(far + Key("MaxRadius", Dbl(FloatMax))) + Object(near));
     }()},
};

// Every range play keeps the run in.
void ExpectInPlayRanges(const Game& game, int frame)
{
    const PlayerState& p = game.Player;
    EXPECT_TRUE(p.MaxHp >= 1 && p.MaxHp <= 100 && p.Hp >= 0 && p.Hp <= p.MaxHp) << frame;
    EXPECT_TRUE(p.Stocks >= 0 && p.Stocks <= 5) << frame;
    EXPECT_TRUE(game.Bombs >= 0 && game.Bombs <= 3 && game.FirstAidKits >= 0 && game.FirstAidKits <= 3) << frame;
    EXPECT_TRUE(game.PlayerLane >= 0 && game.PlayerLane < LaneCount) << frame;
    EXPECT_TRUE(game.AmmoMeter >= 0.0f && game.AmmoMeter <= 100.0f) << frame;
    // A score loaded at the top of int64 has no room for further points; adding to it would be
    // signed overflow, which usually shows as a negative number.
    EXPECT_GE(game.Score, 0) << frame;
    EXPECT_GE(game.Stage, 1) << frame;
    // One shared bound for all these timers, so a timer with a tighter limit of its own is not
    // held to that limit here.
    for (const float t : {game.SpawnTimer, game.ObstacleSpawnTimer, game.ItemSpawnTimer, game.ReadyBanner,
                          game.InvulnerabilityTimer, game.LaneMoveCooldown, game.AmmoRegenPause, game.SpecialTimer,
                          game.InvincibilityPowerTimer, game.DualWeaponPowerTimer, p.FireCooldown}) {
        EXPECT_TRUE(std::isfinite(t) && t >= 0.0f && t <= 14.0f) << frame;
    }
    for (const Enemy& e : game.Enemies) {
        // At least 1 HP, also after a frame: an enemy shot down during the update must have left
        // the list by the time this runs.
        EXPECT_TRUE(e.Hp >= 1 && e.Hp <= 2 && e.Lane >= 0 && e.Lane < LaneCount) << frame;
        EXPECT_TRUE(e.Score >= 200 && e.Score <= 400) << frame;
        EXPECT_TRUE(e.AiTimer >= 0.0f && e.AiTimer <= 0.6f && e.FireCooldown >= 0.0f && e.FireCooldown <= 1.73f)
            << frame;
    }
    for (const Obstacle& o : game.Obstacles) {
        EXPECT_TRUE(o.Hp >= 1 && o.Hp <= 4 && o.Type >= 0 && o.Type <= 2 && o.Lane >= 0 && o.Lane < LaneCount)
            << frame;
    }
    for (const Pickup& i : game.Items) {
        EXPECT_TRUE(i.Type >= 0 && i.Type <= 3 && i.Lane >= 0 && i.Lane < LaneCount) << frame;
    }
    for (const EnemyBullet& b : game.EnemyBullets) {
        EXPECT_TRUE(b.Damage >= 10 && b.Damage <= 12) << frame;
    }
    for (const Explosion& x : game.Explosions) {
        EXPECT_TRUE(x.Life >= 0.0f && x.Life <= 0.85f && x.Age >= 0.0f) << frame;
    }
}

// A run loaded from a file, played and drawn frame by frame on a headless canvas.
class HostilePlay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // A global that outlives a single test, so it is set here to the canvas width and not
        // taken as another test left it.
        LogicalWidth = 1280;
        canvas = std::make_unique<HeadlessCanvas>(1280, 720, 1280);
        ASSERT_TRUE(canvas->ok()) << SDL_GetError();
        ASSERT_TRUE(BuildTextureAtlas(canvas->renderer())) << SDL_GetError();
    }
    void TearDown() override
    {
        // The atlas was built with the canvas's renderer, so it has to go before the canvas does.
        DestroyTextureAtlas();
        canvas.reset();
    }

    // The file loaded as the game does at start-up, continued from the title menu.
    void LoadAndContinue(const std::string& run)
    {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before LoadSaveState opens it. A named stream would need closing
        // first.
        std::ofstream(PrefFilePath(SaveFileName), std::ios::binary | std::ios::trunc) << SaveFile(1, true, run);
        ASSERT_TRUE(LoadSaveState(game));
        // Without a restored run the later checks would look at a fresh game and prove nothing
        // about the loaded values.
        ASSERT_TRUE(game.HasRunState);
        // A fixed seed makes what the game draws at random the same in each test run, so a failing
        // frame can be reproduced.
        game.rng.seed(5);
        game.screenState = ScreenPlaying;
    }

    void PlayFrame(const GameplayInput& input)
    {
        // The step is fixed and independent of the clock. Drawing follows the update, so it works
        // on values that play has already changed.
        UpdateGameplay(game, 1.0f / 60.0f, input);
        canvas->Clear();
        DrawGameplay(canvas->renderer(), game);
    }

    // Declared before the canvas, so it is built earlier and destroyed later, and SDL is still
    // running while the canvas is released.
    SdlSession sdl{SDL_INIT_VIDEO};
    std::unique_ptr<HeadlessCanvas> canvas;
    Game game;
};

// The parameter comes in through a second base, which lets the plain HostilePlay fixture also
// serve tests without a table.
class HostileSaveFile : public HostilePlay, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSaveFile, PlaysAndDrawsWithinPlaysRanges)
{
    LoadAndContinue(GetParam().run);
    // Checked before a single frame is played, so the loader itself must bring values into range;
    // -1 marks this check in a failure message.
    ExpectInPlayRanges(game, -1);
    // Play may end early, for instance when the loaded player is defeated, and the ranges are only
    // checked while the game stays on the playing screen.
    for (int frame = 0; frame < PlayedFrames && game.screenState == ScreenPlaying; ++frame) {
        GameplayInput input;
        input.fire = true;
        // In each 20 frames, left is held for frames 0 to 4 and right for 10 to 14, with pauses
        // between. The bomb is used once, at frame 45, which falls into a pause (45 % 20 = 5).
        input.left = frame % 20 < 5;
        input.right = frame % 20 >= 10 && frame % 20 < 15;
        input.bomb = frame == PlayedFrames / 2;
        PlayFrame(input);
        ExpectInPlayRanges(game, frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileSaveFile, testing::ValuesIn(HostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(HostilePlay, TargetsLoadedWithTheLowestHpFallToOneShot)
{
    LoadAndContinue(List("Enemies", EnemyAt(1, Key("Hp", I32(Int32Min))))
                    + List("Obstacles", Object(Key("Lane", I32(6)) + Key("Y", Dbl(300)) + Key("Hp", I32(Int32Min))))
                    + List("Bullets", ShotAt(1) + ShotAt(6)));
    // Both targets must still be there after loading; otherwise the empty lists at the end would
    // hold even if no shot ever hit.
    ASSERT_EQ(game.Enemies.size(), 1u);
    ASSERT_EQ(game.Obstacles.size(), 1u);
    game.SpawnTimer = 10.0f; // nothing new on the road
    game.ObstacleSpawnTimer = 10.0f;
    // One frame without fire held: no new shots are added, so an empty bullet list means both
    // loaded shots were used up by their hits.
    PlayFrame(GameplayInput{});
    EXPECT_TRUE(game.Enemies.empty()) << "a loaded enemy is never one that cannot be destroyed";
    EXPECT_TRUE(game.Obstacles.empty());
    EXPECT_TRUE(game.Bullets.empty());
    EXPECT_EQ(game.Score, StagePoints(200, 1) + StagePoints(120, 1)) << "the default points of each";
}

} // namespace
