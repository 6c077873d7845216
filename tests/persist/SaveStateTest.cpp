// SaveState.bin on SDL's real user storage in the test's temporary home: the file's bytes, the
// round trip of a run, the clamps, and what survives failing storage, damaged and hostile files.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "SaveBytes.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Road.h"
#include "persist/SaveRequests.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;
using namespace savebytes;

// Reads the raw bytes of a file. Binary mode keeps newline translation from changing them, and a
// file that can't be opened gives an empty string, not an error, so a comparison with expected
// bytes then fails by itself.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run with every field set apart from its default, each inside the range play gives it, and two
// records in every list.
void FillRun(Game& game)
{
    // HighScore and Score are both above the 32-bit range, so a round trip that narrowed them to
    // int32 would not compare equal.
    game.HighScore = 987654321012;
    game.HasRunState = true;
    game.Score = 123456789012;
    game.Stage = 12;
    game.PreviousStage = 11;
    // Both directions are -1, because an absent or zero direction loads as 1 and would hide a lost
    // field.
    game.WaterFlowDirection = -1;
    game.PreviousWaterFlowDirection = -1;
    game.GameTime = 301.25f;
    game.RoadScroll = 45678.5f;
    game.CurrentScrollSpeed = 144.75f;
    game.StageTransition = 0.375f;
    game.SpawnTimer = 0.125f;
    game.ObstacleSpawnTimer = 1.5f;
    game.ItemSpawnTimer = 3.25f;
    game.ReadyBanner = 0.5f;
    game.InvulnerabilityTimer = 0.75f;
    game.LaneMoveCooldown = 0.0625f;
    game.AmmoRegenPause = 0.2f;
    game.AmmoMeter = 63.5f;
    game.Bombs = 2;
    game.FirstAidKits = 3;
    game.PlayerLane = 7;
    game.SpecialActive = true;
    game.SpecialTimer = 0.5f;
    game.InvincibilityPowerTimer = 2.25f;
    game.DualWeaponPowerTimer = 6.5f;
    // The values respect the limits the loader applies: Hp 71 is below MaxHp 90, which is below
    // 100, and 4 stocks are below the limit of 5. X has to be the centre of PlayerLane 7, because
    // loading recomputes it from the lane.
    game.Player = PlayerState{LaneCenterX(7), 655.5f, 13.5f, 71, 90, 4, 0.0625f};
    // f is 0.5 for the first record and 1.5 for the second, so the two records of a list differ
    // and swapped or repeated elements show up. The lists are appended to, so the game passed in
    // should start with empty ones.
    for (int i = 0; i < 2; ++i) {
        const float f = float(i) + 0.5f;
        game.Bullets.push_back(PlayerBullet{100.5f + f, 200.25f + f, 430.0f + f, 2.5f + f});
        game.EnemyBullets.push_back(EnemyBullet{110.5f + f, 210.25f + f, 190.5f + f, 3.0f + f, 10 + 2 * i});
        // With f at 0.5 and 1.5 the timers stay under the loader's caps: AiTimer is 0.35 and 0.45
        // against 0.6, FireCooldown 1.05 and 1.55 against 1.73. Hp 1 and 2 just reaches its limit
        // of 2. A value above a cap would come back changed and break the equality check.
        Enemy e{0.0f, 40.5f + f, 210.0f + f, 9.5f, 0.02f * f, 0.3f + 0.1f * f, 0.8f + 0.5f * f, 2 + i, 1 + i,
                300 + i, MakePackedColor(10, uint8_t(20 + i), 30, 240)};
        // X starts as a placeholder and is then taken from the record's own lane, as the loader
        // does. Any other X would not survive the round trip. Obstacles and pickups below follow
        // the same rule.
        e.X = LaneCenterX(e.Lane);
        game.Enemies.push_back(e);
        Obstacle o{0.0f, 60.5f + f, 125.0f + f, 44.0f, 15.0f, 0.1f, 5 + i, 4, 130 + i, ObstacleLog + i};
        o.X = LaneCenterX(o.Lane);
        game.Obstacles.push_back(o);
        Pickup p{0.0f, 90.5f + f, 95.0f, 11.0f, 1 + i, ItemInvincibility + i};
        p.X = LaneCenterX(p.Lane);
        game.Items.push_back(p);
        // Age stays below Life (0.05 of 0.375, then 0.15 of 0.625), since loading limits Age to
        // Life and Life to 0.85.
        game.Explosions.push_back(Explosion{300.5f + f, 400.5f + f, 0.1f * f, 0.25f + 0.25f * f, 33.0f + f,
                                            MakePackedColor(1, 2, uint8_t(3 + i), 4)});
    }
}

// Compares two lists by the bytes of their records, so each field counts without being named here.
// This is stricter than float equality: 0.0f and -0.0f differ. It suits only plain records without
// pointers or padding, because padding bytes would be compared too.
template <class Record>
void ExpectSameRecords(const std::vector<Record>& a, const std::vector<Record>& b, const char* list)
{
    // The fatal check stops the loop from indexing past the shorter list. It returns from this
    // helper only, so ExpectSameRun goes on to the next list.
    ASSERT_EQ(a.size(), b.size()) << list;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(Record)), 0) << list << " element " << i;
    }
}

// Compares the saved fields of two games one by one and leaves out screen and request state such
// as screenState and savePending, which loading resets. A new saved field has to be added both
// here and in FillRun, or its loss goes unnoticed.
void ExpectSameRun(const Game& a, const Game& b)
{
    EXPECT_EQ(a.HighScore, b.HighScore);
    EXPECT_EQ(a.HasRunState, b.HasRunState);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Stage, b.Stage);
    EXPECT_EQ(a.PreviousStage, b.PreviousStage);
    EXPECT_EQ(a.WaterFlowDirection, b.WaterFlowDirection);
    EXPECT_EQ(a.PreviousWaterFlowDirection, b.PreviousWaterFlowDirection);
    EXPECT_EQ(a.GameTime, b.GameTime);
    EXPECT_EQ(a.RoadScroll, b.RoadScroll);
    EXPECT_EQ(a.CurrentScrollSpeed, b.CurrentScrollSpeed);
    EXPECT_EQ(a.StageTransition, b.StageTransition);
    EXPECT_EQ(a.SpawnTimer, b.SpawnTimer);
    EXPECT_EQ(a.ObstacleSpawnTimer, b.ObstacleSpawnTimer);
    EXPECT_EQ(a.ItemSpawnTimer, b.ItemSpawnTimer);
    EXPECT_EQ(a.ReadyBanner, b.ReadyBanner);
    EXPECT_EQ(a.InvulnerabilityTimer, b.InvulnerabilityTimer);
    EXPECT_EQ(a.LaneMoveCooldown, b.LaneMoveCooldown);
    EXPECT_EQ(a.AmmoRegenPause, b.AmmoRegenPause);
    EXPECT_EQ(a.AmmoMeter, b.AmmoMeter);
    EXPECT_EQ(a.Bombs, b.Bombs);
    EXPECT_EQ(a.FirstAidKits, b.FirstAidKits);
    EXPECT_EQ(a.PlayerLane, b.PlayerLane);
    EXPECT_EQ(a.SpecialActive, b.SpecialActive);
    EXPECT_EQ(a.SpecialTimer, b.SpecialTimer);
    EXPECT_EQ(a.InvincibilityPowerTimer, b.InvincibilityPowerTimer);
    EXPECT_EQ(a.DualWeaponPowerTimer, b.DualWeaponPowerTimer);
    // Player is a single record, so it is compared by its bytes in the same way as the list
    // elements.
    EXPECT_EQ(std::memcmp(&a.Player, &b.Player, sizeof(PlayerState)), 0) << "Player";
    ExpectSameRecords(a.Bullets, b.Bullets, "Bullets");
    ExpectSameRecords(a.EnemyBullets, b.EnemyBullets, "EnemyBullets");
    ExpectSameRecords(a.Enemies, b.Enemies, "Enemies");
    ExpectSameRecords(a.Obstacles, b.Obstacles, "Obstacles");
    ExpectSameRecords(a.Items, b.Items, "Items");
    ExpectSameRecords(a.Explosions, b.Explosions, "Explosions");
}

// On a desktop the user storage is the preference folder: files are planted and read there.
class SaveStateTest : public testing::Test {
protected:
    // Gives each test an empty starting point: SDL running, the default logical width and no save
    // file of an earlier test. A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        LogicalWidth = 1280;
        // Only the folder is wanted, so the file name passed in is arbitrary.
        folder = fs::path(PrefFilePath("x")).parent_path();
        // An empty folder would turn the names below into paths relative to the working directory,
        // and the removal would then act there.
        ASSERT_FALSE(folder.empty());
        // Covers the main file, the two temporary names and the backup. remove_all does not mind a
        // missing entry and would also clear a directory of that name.
        for (const char* name : {"SaveState.bin", "SaveState.bin.new", "SaveState.bin.bak", ".SaveState.bin.tmp"}) {
            fs::remove_all(folder / name);
        }
    }
    // LogicalWidth is global and outlives the fixture. Without this, a test that narrows the
    // canvas would shift the lane centres of the tests after it.
    void TearDown() override { LogicalWidth = 1280; }

    fs::path Stored() const { return folder / "SaveState.bin"; }
    fs::path Backup() const { return folder / "SaveState.bin.bak"; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk when Plant returns. Truncation matters where a test plants a shorter file
    // over a longer one.
    void Plant(const std::string& bytes) const { std::ofstream(Stored(), std::ios::binary | std::ios::trunc) << bytes; }
    // No temporary file is left behind, locally or in storage.
    void ExpectNoTemporaries() const
    {
        EXPECT_FALSE(fs::exists(folder / ".SaveState.bin.tmp"));
        EXPECT_FALSE(fs::exists(folder / "SaveState.bin.new"));
    }

    // GoogleTest builds a new fixture for each test, so SDL is started before SetUp and shut down
    // after TearDown every time.
    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
};

// The 81 bytes add up as 1 for the root token, 23 for FormatVersion (an 18-byte key and a 5-byte
// value), 23 for HighScore (14 and 9), 18 for HasRunState (16 and 2), 15 for the empty RunState
// (13 and 2) and 1 for the root's end.
const std::string FirstStartBytes = Obj + Key("FormatVersion", I32(1)) + Key("HighScore", I64(0))
    + Key("HasRunState", Bool(false)) + Key("RunState", Obj + End) + End;

TEST_F(SaveStateTest, FirstStartWritesThe81ByteFileInTheFirstFrame)
{
    Game game;
    // A missing file and a damaged one both leave nothing to load, but only the damaged one may
    // set saveKeepBackup. Otherwise the first write would try to keep a file that does not exist.
    EXPECT_FALSE(LoadSaveState(game));
    EXPECT_FALSE(game.saveKeepBackup) << "no file is not a damaged file";
    RequestSave(game, 0.0f); // what start-up does when nothing was loaded
    // The request has no delay, so a single frame of 16 ms is enough to write and to clear
    // savePending.
    FlushSaveState(game, 0.016f);
    EXPECT_FALSE(game.savePending);
    ASSERT_EQ(FirstStartBytes.size(), 81u);
    EXPECT_EQ(ReadAll(Stored()), FirstStartBytes);
    EXPECT_FALSE(fs::exists(Backup()));
    ExpectNoTemporaries();
}

// Round trip through the real storage: write a filled run, load it into a game whose menu and
// death state is deliberately wrong, then check that the run is equal and that state is reset.
TEST_F(SaveStateTest, AFullRunComesBackEqualOnTheTitleMenu)
{
    Game saved;
    FillRun(saved);
    // The screen is not part of what comes back: the run is saved while playing, yet the loaded
    // game has to stand on the main menu.
    saved.screenState = ScreenPlaying;
    ASSERT_TRUE(WriteSaveState(saved));
    ExpectNoTemporaries();

    Game loaded;
    // Each of these is set away from the value expected after the load, so the checks below fail
    // if the load merely leaves them alone.
    loaded.screenState = ScreenPaused;
    loaded.pauseMenuSelection = 1;
    loaded.optionsReturnState = ScreenPaused;
    loaded.helpReturnState = ScreenPaused;
    loaded.playerDying = true;
    loaded.deathTimer = 0.5f;
    // A request pending from before the load has to be dropped along with its delay, or the
    // freshly loaded state would be written straight back.
    loaded.savePending = true;
    loaded.saveDelay = 0.3f;
    ASSERT_TRUE(LoadSaveState(loaded));
    ExpectSameRun(loaded, saved);
    EXPECT_EQ(loaded.screenState, ScreenMainMenu);
    EXPECT_EQ(loaded.pauseMenuSelection, 0u);
    EXPECT_EQ(loaded.optionsReturnState, ScreenMainMenu);
    EXPECT_EQ(loaded.helpReturnState, ScreenMainMenu);
    EXPECT_FALSE(loaded.playerDying);
    EXPECT_EQ(loaded.deathTimer, 0.0f);
    EXPECT_FALSE(loaded.savePending);
    EXPECT_EQ(loaded.saveDelay, 0.0f);

    // Written again, the loaded run gives the same bytes.
    const std::string first = ReadAll(Stored());
    // The first file's bytes are read before this call because it replaces the file. Equal bytes
    // mean that loading and saving again changes nothing, neither by rounding nor by reordering.
    ASSERT_TRUE(WriteSaveState(loaded));
    EXPECT_EQ(ReadAll(Stored()), first);
}

// Every run field is filled, but the flag is off, so RunState has to be written as an empty
// object. With the high score of -5 raised to 0, the result is byte for byte the first-start file.
TEST_F(SaveStateTest, NoRunWritesAnEmptyRunStateAndLoadsOnlyTheHighScore)
{
    Game saved;
    FillRun(saved);
    saved.HasRunState = false;
    saved.HighScore = -5;
    ASSERT_TRUE(WriteSaveState(saved));
    EXPECT_EQ(ReadAll(Stored()), FirstStartBytes) << "a negative high score is written as 0";
}

TEST_F(SaveStateTest, SavedPlayerXNeverSurvives)
{
    // Uses a width other than the fixture's 1280, so the expected X is the lane centre on the
    // current canvas. TearDown puts the width back.
    LogicalWidth = 960;
    Plant(SaveFile(10, true, Key("PlayerLane", I32(2)) + Key("Player", Obj + Key("X", Dbl(5.0)) + End)));
    Game game;
    ASSERT_TRUE(LoadSaveState(game));
    // The planted X of 5.0 is discarded in favour of the centre of the saved lane 2.
    EXPECT_EQ(game.Player.X, LaneCenterX(2));
    EXPECT_EQ(game.Player.Y, 670.0f) << "reader default";
}

// One planted file and what loading it should give. The friend PrintTo makes GoogleTest show the
// row's name in failure output instead of the struct's raw bytes. It is not a data member, so the
// rows initialise name, file, highScore and runApplied in that order.
struct RunFileCase {
    const char* name;
    friend void PrintTo(const RunFileCase& c, std::ostream* os) { *os << c.name; }
    std::string file;
    int64_t highScore;
    bool runApplied;
};

class RunFileChoices : public SaveStateTest, public testing::WithParamInterface<RunFileCase> {};

// Each row loads successfully, even when its run is ignored. The high score and the run are judged
// separately: the run needs both a true HasRunState and a readable RunState object.
TEST_P(RunFileChoices, HighScoreAlwaysRunOnlyWhenFlaggedAndRead)
{
    const RunFileCase& c = GetParam();
    Plant(c.file);
    Game game;
    // A marker that differs from the 42 in the planted runs. It tells an untouched run (55) from
    // an applied one (42) and from one reset to defaults (0).
    game.Score = 55;
    ASSERT_TRUE(LoadSaveState(game));
    EXPECT_EQ(game.HighScore, c.highScore);
    EXPECT_EQ(game.HasRunState, c.runApplied);
    EXPECT_EQ(game.Score, c.runApplied ? 42 : 55) << "an unapplied run leaves the game's run alone";
    // Wrong kinds and unknown keys in a complete file do not make it damaged, so no backup is
    // asked for.
    EXPECT_FALSE(game.saveKeepBackup);
}

// The smallest run whose application can be seen: the test looks for this 42 in Score.
const std::string ScoreOnly = Key("Score", I64(42));

// In SecondRunStateNotAnObject the later RunState, a number, cancels the valid one before it,
// while the HighScore after it still counts. UnknownKeysAndKinds checks that reading stays in
// step: a nested HighScore of 9 is ignored, a member whose key is the number 5 is skipped with its
// value, a 32-bit HighScore is accepted, 2 counts as true, and a Score that is an object is passed
// over before the real one.
INSTANTIATE_TEST_SUITE_P(
    Table, RunFileChoices,
    testing::Values(
        RunFileCase{"RunFlaggedAndPresent", SaveFile(70, true, ScoreOnly), 70, true},
        RunFileCase{"RunPresentButNotFlagged", SaveFile(70, false, ScoreOnly), 70, false},
        RunFileCase{"FlaggedButNoRunState",
                    Obj + Key("HighScore", I64(70)) + Key("HasRunState", Bool(true)) + End, 70, false},
        RunFileCase{"SecondRunStateNotAnObject",
                    Obj + Key("HasRunState", Bool(true)) + Key("RunState", Obj + ScoreOnly + End)
                        + Key("RunState", I32(3)) + Key("HighScore", I64(70)) + End,
                    70, false},
        RunFileCase{"HighScoreAsDoubleIsNotTaken", Obj + Key("HighScore", Dbl(70.0)) + End, 0, false},
        RunFileCase{"HasRunStateAsInfinityIsMissing",
                    Obj + Key("HighScore", I64(70)) + Key("HasRunState", Dbl(std::numeric_limits<double>::infinity()))
                        + Key("RunState", Obj + ScoreOnly + End) + End,
                    70, false},
        RunFileCase{"NegativeHighScoreIsZero", SaveFile(-70, true, ScoreOnly), 0, true},
        RunFileCase{"UnknownKeysAndKinds",
                    Obj + Key("Other", Obj + Key("HighScore", I64(9)) + End) + I32(5) + I32(6)
                        + Key("HighScore", I32(70)) + Key("HasRunState", I32(2))
                        + Key("RunState", Obj + Key("Score", Obj + End) + Key("Nope", Arr + End) + ScoreOnly + End)
                        + End,
                    70, true}),
    [](const testing::TestParamInfo<RunFileCase>& info) { return std::string(info.param.name); });

// The bytes to put inside RunState and a check to run on the loaded game. An empty runMembers is a
// valid case: the run is applied with the reader's defaults throughout.
struct ClampCase {
    const char* name;
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
    std::string runMembers;
    std::function<void(const Game&)> check;
};

class RunClamps : public SaveStateTest, public testing::WithParamInterface<ClampCase> {};

// Wraps the row's members in a flagged save file, loads it and hands the game to the row's check.
TEST_P(RunClamps, ValuesAreClampedWhenTheRunIsApplied)
{
    Plant(SaveFile(1, true, GetParam().runMembers));
    Game game;
    ASSERT_TRUE(LoadSaveState(game));
    // Without an applied run the check would look at the values of a fresh Game, and some rows
    // could pass without any clamping.
    ASSERT_TRUE(game.HasRunState);
    GetParam().check(game);
}

// Wraps members in a Player object, ready to be joined with other run members.
std::string PlayerWith(const std::string& members) { return Key("Player", Obj + members + End); }
// Builds a list with one element. The first End closes the element's object, the second closes the
// array.
std::string ListOf(const char* key, const std::string& element) { return Key(key, Arr + Obj + element + End + End); }

INSTANTIATE_TEST_SUITE_P(
    Table, RunClamps,
    testing::Values(
        ClampCase{"Defaults", "",
                  [](const Game& g) {
                      // The run is empty, so these are the values the reader uses for absent keys.
                      EXPECT_EQ(g.Score, 0);
                      EXPECT_EQ(g.Stage, 1);
                      EXPECT_EQ(g.CurrentScrollSpeed, 120.0f);
                      EXPECT_EQ(g.StageTransition, 1.0f);
                      EXPECT_EQ(g.ObstacleSpawnTimer, 2.8f);
                      EXPECT_EQ(g.ItemSpawnTimer, 6.0f);
                      EXPECT_EQ(g.ReadyBanner, 0.0f);
                      EXPECT_EQ(g.AmmoMeter, 100.0f);
                      EXPECT_EQ(g.Bombs, 3);
                      EXPECT_EQ(g.PlayerLane, 4);
                      EXPECT_EQ(g.Player.Hp, 100);
                      EXPECT_EQ(g.Player.Stocks, 2);
                      EXPECT_TRUE(g.Enemies.empty());
                  }},
        ClampCase{"StageZero", Key("Stage", I32(0)) + Key("PreviousStage", I32(-3)),
                  [](const Game& g) {
                      // Zero and negative stages both rise to 1, the lowest stage.
                      EXPECT_EQ(g.Stage, 1);
                      EXPECT_EQ(g.PreviousStage, 1);
                  }},
        ClampCase{"FlowDirections", Key("WaterFlowDirection", I32(0)) + Key("PreviousWaterFlowDirection", I32(-5)),
                  [](const Game& g) {
                      // Only the sign of a direction survives: -5 becomes -1, and 0, which has no
                      // direction, becomes 1.
                      EXPECT_EQ(g.WaterFlowDirection, 1);
                      EXPECT_EQ(g.PreviousWaterFlowDirection, -1);
                  }},
        ClampCase{"ScrollSpeedAtLeastTen", Key("CurrentScrollSpeed", Dbl(3.0)),
                  [](const Game& g) { EXPECT_EQ(g.CurrentScrollSpeed, 10.0f); }},
        ClampCase{"NegativeTimersAreZero",
                  Key("GameTime", Dbl(-5)) + Key("RoadScroll", Dbl(-1)) + Key("SpawnTimer", I32(-2))
                      + Key("ReadyBanner", Dbl(-1)) + Key("DualWeaponPowerTimer", Dbl(-9)),
                  [](const Game& g) {
                      // SpawnTimer is planted as an integer and the others as doubles. The lower
                      // bound of 0 has to hold for either kind of number.
                      EXPECT_EQ(g.GameTime, 0.0f);
                      EXPECT_EQ(g.RoadScroll, 0.0f);
                      EXPECT_EQ(g.SpawnTimer, 0.0f);
                      EXPECT_EQ(g.ReadyBanner, 0.0f);
                      EXPECT_EQ(g.DualWeaponPowerTimer, 0.0f);
                  }},
        ClampCase{"RangesAbove",
                  Key("StageTransition", Dbl(4)) + Key("AmmoMeter", Dbl(250)) + Key("Bombs", I32(9))
                      + Key("FirstAidKits", I32(7)) + Key("PlayerLane", I32(12)),
                  [](const Game& g) {
                      EXPECT_EQ(g.StageTransition, 1.0f);
                      EXPECT_EQ(g.AmmoMeter, 100.0f);
                      EXPECT_EQ(g.Bombs, 3);
                      EXPECT_EQ(g.FirstAidKits, 3);
                      // The highest lane is 8. X is checked as well because it has to come from
                      // the clamped lane and not from the 12 in the file.
                      EXPECT_EQ(g.PlayerLane, 8);
                      EXPECT_EQ(g.Player.X, LaneCenterX(8));
                  }},
        ClampCase{"RangesBelow",
                  Key("StageTransition", Dbl(-1)) + Key("AmmoMeter", Dbl(-3)) + Key("Bombs", I32(-1))
                      + Key("PlayerLane", I32(-4)),
                  [](const Game& g) {
                      EXPECT_EQ(g.StageTransition, 0.0f);
                      EXPECT_EQ(g.AmmoMeter, 0.0f);
                      EXPECT_EQ(g.Bombs, 0);
                      EXPECT_EQ(g.PlayerLane, 0);
                  }},
        ClampCase{"MaxHpAtLeastOneThenHp", PlayerWith(Key("MaxHp", I32(-4)) + Key("Hp", I32(50))),
                  [](const Game& g) {
                      // The order of the clamps matters: MaxHp goes from -4 to 1 first, then Hp 50
                      // is limited to that 1. Limiting Hp against the raw MaxHp would give a
                      // negative value.
                      EXPECT_EQ(g.Player.MaxHp, 1);
                      EXPECT_EQ(g.Player.Hp, 1);
                  }},
        ClampCase{"PlayerRanges",
                  PlayerWith(Key("Hp", I32(-6)) + Key("Stocks", I32(9)) + Key("FireCooldown", Dbl(-1))
                             + Key("Y", Dbl(900))),
                  [](const Game& g) {
                      // Hp may be 0 here, unlike MaxHp, whose lowest value is 1. Y is cut from 900
                      // to 720.
                      EXPECT_EQ(g.Player.Hp, 0);
                      EXPECT_EQ(g.Player.Stocks, 5);
                      EXPECT_EQ(g.Player.FireCooldown, 0.0f);
                      EXPECT_EQ(g.Player.Y, 720.0f);
                  }},
        ClampCase{"TypesOfObstaclesAndItems",
                  ListOf("Obstacles", Key("Type", I32(7))) + ListOf("Items", Key("Type", I32(-1))),
                  [](const Game& g) {
                      // The size is asserted before element 0 is used, since indexing an empty
                      // vector is undefined behaviour. An out-of-range Type is changed to a valid
                      // one and the element stays in the list.
                      ASSERT_EQ(g.Obstacles.size(), 1u);
                      EXPECT_EQ(g.Obstacles[0].Type, ObstacleRock);
                      EXPECT_EQ(g.Obstacles[0].Hp, 2) << "element default";
                      ASSERT_EQ(g.Items.size(), 1u);
                      EXPECT_EQ(g.Items[0].Type, ItemFirstAidKit);
                  }},
        ClampCase{"ColourChannels",
                  ListOf("Enemies", Key("Color", Obj + Key("R", I32(300)) + Key("G", I32(-7)) + Key("Q", I32(1))
                                                     + Key("A", Str("x")) + End)),
                  [](const Game& g) {
                      ASSERT_EQ(g.Enemies.size(), 1u);
                      // R is cut from 300 to 255 and G raised from -7 to 0. B is absent and A is a
                      // string, so both take the default of 255, and the unknown Q is ignored.
                      EXPECT_EQ(g.Enemies[0].Color, MakePackedColor(255, 0, 255, 255));
                  }},
        ClampCase{"ListElementsThatAreNotObjectsAreSkipped",
                  Key("Bullets", Arr + I32(1) + Obj + Key("Y", Dbl(3)) + End + Arr + End + End)
                      + Key("Enemies", Obj + End) + Key("Items", I32(2)),
                  [](const Game& g) {
                      // The Bullets array holds a number, an object and an empty array, and only
                      // the object becomes a bullet. Its Y of 3 shows that the reader was still in
                      // step after skipping the number. Enemies is given as an object instead of
                      // an array and yields an empty list.
                      ASSERT_EQ(g.Bullets.size(), 1u);
                      EXPECT_EQ(g.Bullets[0].Y, 3.0f);
                      EXPECT_EQ(g.Bullets[0].Radius, 2.0f);
                      EXPECT_TRUE(g.Enemies.empty());
                  }},
        ClampCase{"EnemyCountsAndTimersUpToWhatPlayGives",
                  ListOf("Enemies", Key("Hp", I32(7)) + Key("Score", I32(5000)) + Key("HitFlash", Dbl(9))
                                        + Key("AiTimer", Dbl(9)) + Key("FireCooldown", Dbl(9)))
                      + ListOf("EnemyBullets", Key("Damage", I32(-50))),
                  [](const Game& g) {
                      ASSERT_EQ(g.Enemies.size(), 1u);
                      const Enemy& e = g.Enemies[0];
                      // Each planted value lies far above its cap: 7 hits become 2 and a score of
                      // 5000 becomes 400. The bullet's damage below is the opposite case, where
                      // -50 rises to the minimum of 10.
                      EXPECT_EQ(e.Hp, 2) << "no enemy has more hits than a heavy one";
                      EXPECT_EQ(e.Score, 400);
                      EXPECT_FLOAT_EQ(e.HitFlash, 0.12f);
                      EXPECT_FLOAT_EQ(e.AiTimer, 0.6f);
                      EXPECT_FLOAT_EQ(e.FireCooldown, 1.73f);
                      ASSERT_EQ(g.EnemyBullets.size(), 1u);
                      EXPECT_EQ(g.EnemyBullets[0].Damage, 10);
                  }},
        ClampCase{"CountsAndTimersOfObstaclesAndExplosions",
                  ListOf("Obstacles", Key("Hp", I32(0)) + Key("Score", I32(9999)) + Key("HitFlash", Dbl(-1)))
                      + ListOf("Explosions", Key("Age", Dbl(5)) + Key("Life", Dbl(9))),
                  [](const Game& g) {
                      ASSERT_EQ(g.Obstacles.size(), 1u);
                      EXPECT_EQ(g.Obstacles[0].Hp, 1) << "a living obstacle has a hit left";
                      EXPECT_EQ(g.Obstacles[0].Score, 180);
                      EXPECT_EQ(g.Obstacles[0].HitFlash, 0.0f);
                      ASSERT_EQ(g.Explosions.size(), 1u);
                      // Two clamps in sequence: Life falls from 9 to 0.85, then Age falls from 5
                      // to that new Life. Against the Life in the file, an Age of 5 would have
                      // passed.
                      EXPECT_FLOAT_EQ(g.Explosions[0].Life, 0.85f) << "the longest explosion";
                      EXPECT_FLOAT_EQ(g.Explosions[0].Age, 0.85f);
                  }},
        ClampCase{"PlayerUpToFullHealthAndItsCooldown",
                  PlayerWith(Key("MaxHp", I32(500)) + Key("Hp", I32(400)) + Key("FireCooldown", Dbl(3))),
                  [](const Game& g) {
                      // MaxHp is capped at 100 before Hp is compared with it, so 400 ends at 100
                      // as well.
                      EXPECT_EQ(g.Player.MaxHp, 100);
                      EXPECT_EQ(g.Player.Hp, 100);
                      EXPECT_FLOAT_EQ(g.Player.FireCooldown, 0.1f);
                  }},
        ClampCase{"RunTimersUpToTheLongestPlaySets",
                  Key("SpawnTimer", Dbl(99)) + Key("ObstacleSpawnTimer", Dbl(99)) + Key("ItemSpawnTimer", Dbl(99))
                      + Key("ReadyBanner", Dbl(9)) + Key("InvulnerabilityTimer", Dbl(9))
                      + Key("LaneMoveCooldown", Dbl(9)) + Key("AmmoRegenPause", Dbl(9)) + Key("SpecialTimer", Dbl(9))
                      + Key("InvincibilityPowerTimer", Dbl(99)) + Key("DualWeaponPowerTimer", Dbl(99))
                      + Key("CurrentScrollSpeed", Dbl(1e6)),
                  [](const Game& g) {
                      // These are upper bounds, so a planted 99 or 9 can't stall a timer for long.
                      // EXPECT_FLOAT_EQ allows a few units in the last place, which matters for a
                      // bound that is itself a product, such as 1.35 * 3.04 = 4.104.
                      EXPECT_FLOAT_EQ(g.SpawnTimer, 1.2f);
                      EXPECT_FLOAT_EQ(g.ObstacleSpawnTimer, 1.35f * 3.04f);
                      EXPECT_FLOAT_EQ(g.ItemSpawnTimer, 14.0f);
                      EXPECT_FLOAT_EQ(g.ReadyBanner, 2.0f);
                      EXPECT_FLOAT_EQ(g.InvulnerabilityTimer, 2.0f);
                      EXPECT_FLOAT_EQ(g.LaneMoveCooldown, 0.09f);
                      EXPECT_FLOAT_EQ(g.AmmoRegenPause, 0.24f);
                      EXPECT_FLOAT_EQ(g.SpecialTimer, 0.65f);
                      EXPECT_FLOAT_EQ(g.InvincibilityPowerTimer, 6.0f);
                      EXPECT_FLOAT_EQ(g.DualWeaponPowerTimer, 8.0f);
                      EXPECT_FLOAT_EQ(g.CurrentScrollSpeed, 166.0f) << "the fastest stage";
                  }},
        ClampCase{"InfinityInIntegerAndBooleanFieldsIsMissing",
                  Key("Stage", Dbl(std::numeric_limits<double>::infinity()))
                      + Key("Bombs", Dbl(-std::numeric_limits<double>::infinity()))
                      + Key("PlayerLane", Dbl(std::numeric_limits<double>::infinity()))
                      + Key("SpecialActive", Dbl(std::numeric_limits<double>::infinity()))
                      + ListOf("Enemies", Key("Hp", Dbl(-std::numeric_limits<double>::infinity()))),
                  [](const Game& g) {
                      // Infinity counts as a missing value and is not clamped. Clamping would give
                      // 0 bombs for minus infinity and lane 8 for plus infinity, while the
                      // expected values are the defaults 3 and 4.
                      EXPECT_EQ(g.Stage, 1);
                      EXPECT_EQ(g.Bombs, 3);
                      EXPECT_EQ(g.PlayerLane, 4);
                      EXPECT_FALSE(g.SpecialActive);
                      ASSERT_EQ(g.Enemies.size(), 1u);
                      EXPECT_EQ(g.Enemies[0].Hp, 1);
                  }},
        ClampCase{"LanesOfRecordsAreSnapped", ListOf("Enemies", Key("Lane", I32(40)) + Key("X", Dbl(-3))),
                  [](const Game& g) {
                      ASSERT_EQ(g.Enemies.size(), 1u);
                      // Lane 40 is cut to 8 first, and X is then taken from lane 8, whatever the
                      // file holds.
                      EXPECT_EQ(g.Enemies[0].Lane, 8);
                      EXPECT_EQ(g.Enemies[0].X, LaneCenterX(8));
                  }}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// ---- Failing writes

TEST_F(SaveStateTest, AWriteThatFailsInStorageLeavesThePreviousFileLoadable)
{
    // A good file is stored first. Its bytes are the reference that each failing write below has
    // to leave in place.
    Game game;
    FillRun(game);
    ASSERT_TRUE(WriteSaveState(game));
    const std::string good = ReadAll(Stored());
    for (const StorageFault fault : {StorageFault::WriteStopsHalfway, StorageFault::RenameFails}) {
        // Changes the game before each attempt, so the bytes of a failed write would differ from
        // the good ones if they reached the main file.
        game.HighScore += 1000;
        game.Enemies.resize(40);
        {
            // The fault is active only inside this block. The checks after it read the folder with
            // storage working normally.
            ScopedStorageFault failing(fault);
            EXPECT_FALSE(WriteSaveState(game));
        }
        EXPECT_EQ(ReadAll(Stored()), good);
        ExpectNoTemporaries();
    }
    Game loaded;
    ASSERT_TRUE(LoadSaveState(loaded));
    // This is the value from FillRun, without the 1000 added in each of the two failed rounds.
    EXPECT_EQ(loaded.HighScore, 987654321012);
}

TEST_F(SaveStateTest, ADiskThatFillsUpMidFileNeverReplacesTheGoodOne)
{
    Game game;
    FillRun(game);
    ASSERT_TRUE(WriteSaveState(game));
    const std::string good = ReadAll(Stored());
    // The file must be well over the 300 bytes allowed below, or the write would fit and nothing
    // would fail.
    ASSERT_GT(good.size(), 600u);

    game.HighScore += 1;
    // Declared outside the block because the size limit applies to the whole process. The result
    // is checked once the limit is gone.
    bool written = false;
    {
        // Files of this process may grow to 300 bytes only: the local file stops part-way.
        const FileSizeLimit limit(300);
        ASSERT_TRUE(limit.ok());
        written = WriteSaveState(game);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(Stored()), good);
    ExpectNoTemporaries();
}

TEST_F(SaveStateTest, AFailedFlushLogsAndRetriesASecondLater)
{
    Game game;
    game.HighScore = 3;
    // No delay, so the first flush below already tries to write.
    RequestSave(game, 0.0f);
    {
        ScopedStorageFault failing(StorageFault::RenameFails);
        CapturedLog log;
        // The first attempt fails. The request stays pending and its delay is set to one second,
        // so a broken disk isn't tried again in every frame.
        FlushSaveState(game, 0.016f);
        ASSERT_EQ(log.lines.size(), 1u) << "one line for one try";
        EXPECT_EQ(log.lines[0], "Failed to write save state: SaveState.bin (renaming SaveState.bin.new over "
                                "SaveState.bin failed: rename failed)");
        EXPECT_TRUE(game.savePending);
        EXPECT_EQ(game.saveDelay, 1.0f);
        // Half of the wait passes: 1.0 - 0.5 leaves 0.5, with no attempt and no new log line.
        // These values are exact in binary, so plain equality works.
        FlushSaveState(game, 0.5f);
        EXPECT_EQ(game.saveDelay, 0.5f);
        EXPECT_EQ(log.Count("Failed to write save state"), 1);
        // The other half brings the delay to 0. The second attempt is made, fails, is logged and
        // starts a new wait of one second.
        FlushSaveState(game, 0.5f);
        EXPECT_EQ(log.Count("Failed to write save state"), 2) << "every failed attempt is logged";
        EXPECT_EQ(game.saveDelay, 1.0f);
    }
    // The fault has been lifted, but success still waits for the delay: one flush leaves 0.5
    // seconds and the next one writes.
    FlushSaveState(game, 0.5f);
    EXPECT_TRUE(game.savePending) << "still waiting out the retry";
    FlushSaveState(game, 0.5f);
    EXPECT_FALSE(game.savePending);
    Game loaded;
    ASSERT_TRUE(LoadSaveState(loaded));
    EXPECT_EQ(loaded.HighScore, 3);
}

// ---- Files that exist but cannot be read

struct UnreadableCase {
    // One unreadable file: how to plant it, which fault to hold during the load, and what the load
    // and the first write should give. The two log lines have defaults, so a row spells them out
    // only where its messages differ.
    const char* name;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(const fs::path&)> plant;
    std::function<std::unique_ptr<ScopedStorageFault>()> fault; // while loading
    // What LoadSaveState returns. A cut file still counts as loaded, because what precedes the cut
    // is used, while a file that can't be read at all does not.
    bool loads;
    int64_t highScore;
    int64_t highScoreAfterWrite; // what the first write keeps of the file's high score, plus 5 scored
    const char* loadLine = "SaveState.bin could not be read (";
    const char* keptLine = "The unreadable SaveState.bin was kept as SaveState.bin.bak";
};

class UnreadableSaveFile : public SaveStateTest, public testing::WithParamInterface<UnreadableCase> {};

// Follows a bad file through its whole course: the load logs it and leaves it alone, the first
// write moves it to the backup, and later writes make no further backup.
TEST_P(UnreadableSaveFile, IsKeptAsBackupBeforeTheFirstWriteAndLogged)
{
    const UnreadableCase& c = GetParam();
    c.plant(Stored());
    // Taken before the load, as the reference for the checks that the load leaves the file's size
    // alone and the backup holds the same bytes.
    const std::string original = ReadAll(Stored());
    const uintmax_t originalSize = fs::file_size(Stored());

    Game game;
    {
        CapturedLog log;
        // SDL keeps the last error text until another call replaces it. The load's log line must
        // not pick up this unrelated text, which the check for "stale" below verifies.
        SDL_SetError("a stale error of some other call");
        // Rows without a fault pass nullptr, which leaves the std::function empty, and calling an
        // empty one would throw. The fault ends with this block, so the write further down runs on
        // working storage.
        auto fault = c.fault ? c.fault() : nullptr;
        EXPECT_EQ(LoadSaveState(game), c.loads);
        EXPECT_EQ(log.Count(c.loadLine), 1);
        EXPECT_EQ(log.Count("kept as"), 0) << "nothing is kept yet";
        EXPECT_EQ(log.Count("stale"), 0);
    }
    // The load only records that a backup is due. The write below carries it out and clears the
    // flag.
    EXPECT_TRUE(game.saveKeepBackup);
    EXPECT_EQ(game.HighScore, c.highScore);
    EXPECT_FALSE(game.HasRunState) << "a partial run is never applied";
    EXPECT_EQ(fs::file_size(Stored()), originalSize) << "untouched by the load";

    // The first write of this run of the program keeps the unread file.
    if (!c.loads) {
        // When nothing was loaded, the game goes on from a fresh start with no run and a high
        // score of 0.
        game.HasRunState = false;
        game.HighScore = 0;
    }
    // Five points are scored after the load. A cut file that gave 4242 leads to 4247. After a read
    // error the game has only 5, yet 4242 is expected in the end: the file can be read again by
    // the time of the write, and its higher score wins.
    game.HighScore += 5;
    {
        CapturedLog log;
        ASSERT_TRUE(WriteSaveState(game));
        EXPECT_EQ(log.Count(c.keptLine), 1);
    }
    ASSERT_TRUE(fs::exists(Backup()));
    EXPECT_EQ(fs::file_size(Backup()), originalSize);
    // EXPECT_TRUE on the comparison keeps a failure message short. EXPECT_EQ would print both
    // strings, and one row's file is over 16 million bytes.
    EXPECT_TRUE(ReadAll(Backup()) == original);
    EXPECT_FALSE(game.saveKeepBackup);

    // Later writes replace only the main file.
    fs::remove(Backup());
    ASSERT_TRUE(WriteSaveState(game));
    EXPECT_FALSE(fs::exists(Backup()));
    Game reloaded;
    ASSERT_TRUE(LoadSaveState(reloaded));
    EXPECT_EQ(reloaded.HighScore, c.highScoreAfterWrite);
}

// A complete file of 144 bytes with a high score and a small run. The rows and the test below cut
// it at chosen places, so the order of its members matters: HighScore comes before the run.
const std::string FullRunFile =
    SaveFile(4242, true, Key("Score", I64(99)) + ListOf("Enemies", Key("Lane", I32(3))) + Key("Bombs", I32(1)));

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableSaveFile,
    testing::Values(
        UnreadableCase{"ReadError", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << FullRunFile; },
                       [] { return std::make_unique<ScopedStorageFault>(StorageFault::ReadFails); }, false, 0, 4242},
        UnreadableCase{"StorageNeverReady",
                       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << FullRunFile; },
                       [] { return std::make_unique<ScopedStorageFault>(StorageFault::NeverReady); }, false, 0, 4242},
        UnreadableCase{"AboveTheSizeCap",
                       [](const fs::path& p) {
                           // The file starts with a valid save and is then extended to one byte
                           // over the cap, so its size is the only reason to refuse it. Its 4242
                           // isn't recovered by the write either, and 5 is what remains.
                           std::ofstream(p, std::ios::binary) << FullRunFile;
                           fs::resize_file(p, SaveFileMaxBytes + 1);
                       },
                       nullptr, false, 0, 5,
                       "SaveState.bin is refused (it is 16777217 bytes, more than the 16777216 bytes read)",
                       "The refused SaveState.bin was kept as SaveState.bin.bak by renaming it"},
        UnreadableCase{"NotAnObject", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << I64(4242) + End; },
                       nullptr, false, 0, 5},
        UnreadableCase{"EndsInsideTheRun",
                       [](const fs::path& p) {
                           // The last 12 bytes are the two end tokens, the 5-byte value of Bombs
                           // and the five letters of its key. The file thus stops right after a
                           // string length that promises five characters.
                           std::ofstream(p, std::ios::binary) << FullRunFile.substr(0, FullRunFile.size() - 12);
                       },
                       nullptr, true, 4242, 4247},
        UnreadableCase{"EndsBeforeTheRootEnd",
                       [](const fs::path& p) {
                           // Only the root's end token is missing. The run has been read in full
                           // by then, but it still isn't applied.
                           std::ofstream(p, std::ios::binary) << FullRunFile.substr(0, FullRunFile.size() - 1);
                       },
                       nullptr, true, 4242, 4247},
        UnreadableCase{"EndsBeforeTheHighScore",
                       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << FullRunFile.substr(0, 30); },
                       nullptr, true, 0, 5}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// Tries every length from 1 byte to one short of the whole file, so no cut can slip a partial run
// into the game or skip the backup flag.
TEST_F(SaveStateTest, EveryCutOfAFileKeepsTheHighScoreOnceReadAndNoRun)
{
    // This is 1 + 23 + 23 = 47 bytes. A cut at 46 loses the last byte of the number and gives 0, a
    // cut at 47 gives 4242.
    const size_t highScoreEnd = (Obj + Key("FormatVersion", I32(1)) + Key("HighScore", I64(4242))).size();
    for (size_t cut = 1; cut < FullRunFile.size(); ++cut) {
        Plant(FullRunFile.substr(0, cut));
        Game game;
        LoadSaveState(game);
        EXPECT_EQ(game.HighScore, cut >= highScoreEnd ? 4242 : 0) << cut;
        EXPECT_FALSE(game.HasRunState) << cut;
        EXPECT_TRUE(game.saveKeepBackup) << cut;
    }
}

// ---- Hostile files

TEST_F(SaveStateTest, HostileFilesLoadToASaneState)
{
    // Arrays nested 100000 deep, each one closed again. Skipping them with one nested call per
    // level could exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += Arr;
    }
    for (int i = 0; i < 100000; ++i) {
        deep += End;
    }
    // A single enemy of 16 bytes. Repeated 200000 times it makes 3.2 million bytes, which is below
    // the cap on the file size, so the limit on list elements is what gets tested.
    std::string manyEnemies = Obj + Key("Lane", I32(2)) + End;
    std::string enemies;
    enemies.reserve(manyEnemies.size() * 200000);
    for (int i = 0; i < 200000; ++i) {
        enemies += manyEnemies;
    }
    // In order: a string that claims 4294967295 characters but has only a few bytes after it, deep
    // nesting in skipped and in expected places, a list with far too many elements, and numbers
    // too large for their fields.
    const std::string files[] = {
        SaveFile(7, true, Key("Score", "\x08" + Le(0xffffffffu, 4) + "abc")),
        Obj + Key("HighScore", I64(7)) + Key("Deep", deep) + Key("HasRunState", Bool(true))
            + Key("RunState", Obj + Key("Player", deep) + Key("Enemies", Arr + deep + End) + End) + End,
        SaveFile(7, true, Key("Enemies", Arr + enemies + End)),
        SaveFile(7, true, Key("Score", U64(~uint64_t(0))) + Key("Stage", I64(int64_t(1) << 32))
                              + Key("Bombs", Dbl(-1e300))),
    };
    for (const std::string& file : files) {
        Plant(file);
        Game game;
        LoadSaveState(game);
        // HighScore comes before the hostile part in each of these files, so it has to be read in
        // all four.
        EXPECT_EQ(game.HighScore, 7);
        EXPECT_LE(game.Enemies.size(), SaveListMaxElements);
        EXPECT_GE(game.Stage, 1);
        EXPECT_GE(game.Score, 0);
    }
    // The loop only checks an upper limit. Here the list must be filled exactly to the limit, and
    // the last kept element must be a real enemy in lane 2.
    Game capped;
    Plant(files[2]);
    ASSERT_TRUE(LoadSaveState(capped));
    EXPECT_EQ(capped.Enemies.size(), SaveListMaxElements);
    EXPECT_EQ(capped.Enemies.back().Lane, 2);

    Game saturated;
    Plant(files[3]);
    ASSERT_TRUE(LoadSaveState(saturated));
    // The largest unsigned 64-bit value doesn't fit a signed Score and stops at the signed
    // maximum. A plain conversion would give -1.
    EXPECT_EQ(saturated.Score, std::numeric_limits<int64_t>::max());
    // The planted value is 2^32, whose low 32 bits are 0. Truncating it would load as stage 1
    // after the clamp.
    EXPECT_EQ(saturated.Stage, std::numeric_limits<int32_t>::max()) << "saturated, not its low 32 bits";
    // -1e300 is finite, so it is clamped to 0. Minus infinity would count as missing and give the
    // default of 3.
    EXPECT_EQ(saturated.Bombs, 0);
}

// Every double of a full run replaced by value: the run loads with its float fields at their defaults.
std::string EveryDoubleAs(double value)
{
    // The value is encoded once and reused, so all the fields get identical bytes, including the
    // payload of a NaN.
    const std::string d = Dbl(value);
    std::string run;
    for (const char* key : {"GameTime", "RoadScroll", "CurrentScrollSpeed", "StageTransition", "SpawnTimer",
                            "ObstacleSpawnTimer", "ItemSpawnTimer", "ReadyBanner", "InvulnerabilityTimer",
                            "LaneMoveCooldown", "AmmoRegenPause", "AmmoMeter", "SpecialTimer",
                            "InvincibilityPowerTimer", "DualWeaponPowerTimer"}) {
        run += Key(key, d);
    }
    // Hp is an integer field that is given a double here, so conversion to an integer has to cope
    // with these values too.
    run += PlayerWith(Key("X", d) + Key("Y", d) + Key("Radius", d) + Key("FireCooldown", d) + Key("Hp", d));
    // The three members that bullets, enemies, obstacles and items have in common. Explosions have
    // no Speed and are spelled out separately.
    const std::string common = Key("X", d) + Key("Y", d) + Key("Speed", d);
    run += ListOf("Bullets", common + Key("Radius", d));
    run += ListOf("EnemyBullets", common + Key("Radius", d) + Key("Damage", d));
    run += ListOf("Enemies", common + Key("Radius", d) + Key("HitFlash", d) + Key("AiTimer", d)
                                 + Key("FireCooldown", d) + Key("Lane", d) + Key("Hp", d) + Key("Score", d));
    run += ListOf("Obstacles", common + Key("Width", d) + Key("Height", d) + Key("HitFlash", d));
    run += ListOf("Items", common + Key("Radius", d));
    run += ListOf("Explosions", Key("X", d) + Key("Y", d) + Key("Age", d) + Key("Life", d) + Key("MaxRadius", d));
    return SaveFile(8, true, run);
}

TEST_F(SaveStateTest, NotANumberAndInfinityCountAsMissing)
{
    // 1e300 is finite as a double but far beyond the range of a float. It has to be rejected by
    // its value as a float, or it would turn into infinity when narrowed.
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300}) {
        Plant(EveryDoubleAs(value));
        Game game;
        ASSERT_TRUE(LoadSaveState(game)) << value;
        ASSERT_TRUE(game.HasRunState);
        // The expected values are the reader's defaults and not the clamp limits: plus infinity or
        // 1e300 clamped as a scroll speed would give 166, not 120.
        EXPECT_EQ(game.CurrentScrollSpeed, 120.0f);
        EXPECT_EQ(game.ObstacleSpawnTimer, 2.8f);
        EXPECT_EQ(game.AmmoMeter, 100.0f);
        EXPECT_EQ(game.StageTransition, 1.0f);
        EXPECT_EQ(game.Player.Y, 670.0f);
        EXPECT_EQ(game.Player.Radius, 12.0f);
        ASSERT_EQ(game.Enemies.size(), 1u);
        const Enemy& e = game.Enemies[0];
        EXPECT_EQ(e.Speed, 0.0f);
        EXPECT_EQ(e.Radius, 8.0f);
        EXPECT_EQ(e.Y, 0.0f);
        ASSERT_EQ(game.Explosions.size(), 1u);
        EXPECT_EQ(game.Explosions[0].Life, 0.5f);
        ASSERT_EQ(game.EnemyBullets.size(), 1u);
        EXPECT_EQ(game.EnemyBullets[0].Speed, 190.0f);
        // For these fields it is enough that no NaN or infinity got through, since either would
        // spread through later arithmetic. at(0) throws on an empty list, where [0] would be
        // undefined behaviour.
        for (const float f : {game.GameTime, game.RoadScroll, game.SpawnTimer, game.ItemSpawnTimer, game.ReadyBanner,
                              game.InvulnerabilityTimer, game.LaneMoveCooldown, game.AmmoRegenPause,
                              game.SpecialTimer, game.InvincibilityPowerTimer, game.DualWeaponPowerTimer,
                              game.Player.FireCooldown, game.Bullets.at(0).X, game.Obstacles.at(0).Width,
                              game.Items.at(0).Speed}) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
}

// ---- Shutdown

TEST_F(SaveStateTest, QuittingInsideTheAutosaveDelayStillSaves)
{
    Game game;
    FillRun(game);
    // Of the 0.8 seconds of delay, 0.7 are left after the first flush, so the file must not exist
    // yet.
    RequestSave(game, 0.8f);
    FlushSaveState(game, 0.1f);
    FlushSaveState(game, 0.0f); // a zero time step never writes a request still waiting
    ASSERT_FALSE(fs::exists(Stored()));
    // At shutdown the rest of the delay is ignored and the pending request is written at once.
    FlushSaveStateAtShutdown(game);
    EXPECT_FALSE(game.savePending);
    Game loaded;
    ASSERT_TRUE(LoadSaveState(loaded));
    // The run written at shutdown is the whole run, compared field by field with the game that was
    // still in memory.
    ExpectSameRun(loaded, game);
}

TEST_F(SaveStateTest, QuittingInsideTheRetryWaitTriesOnceMore)
{
    Game game;
    game.HighScore = 12;
    RequestSave(game, 0.0f);
    {
        ScopedStorageFault failing(StorageFault::RenameFails);
        // The first failure puts the request into its wait of one second, the state in which the
        // program is then closed.
        FlushSaveState(game, 0.016f);
        ASSERT_EQ(game.saveDelay, 1.0f);
        // The log is captured from here on, so the failure just before isn't counted and the one
        // line belongs to the attempt at shutdown.
        CapturedLog log;
        FlushSaveStateAtShutdown(game);
        EXPECT_EQ(log.Count("Failed to write save state: SaveState.bin"), 1) << "one attempt, logged";
    }
    // The failed attempt has left the request pending. With storage working again, a second call
    // writes it, and the reload shows the score of 12.
    FlushSaveStateAtShutdown(game);
    EXPECT_FALSE(game.savePending);
    Game loaded;
    ASSERT_TRUE(LoadSaveState(loaded));
    EXPECT_EQ(loaded.HighScore, 12);

    // A game with no request has to pass through shutdown without a single log line. The new
    // capture starts empty, so any line in it would come from this call.
    Game idle;
    CapturedLog log;
    FlushSaveStateAtShutdown(idle);
    EXPECT_TRUE(log.lines.empty()) << "nothing pending, nothing written";
}

} // namespace
