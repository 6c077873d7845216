// Any bytes as SaveState.bin: the token walk ends, the loader leaves a game within the ranges play
// expects, a file that cannot be read whole is kept as SaveState.bin.bak with its high score before
// it is replaced, and whatever was loaded is written and read back the same, through the real
// storage.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "game/Road.h"
#include "persist/SaveState.h"
#include "persist/SaveTokens.h"
#include "persist/Storage.h"

namespace {

// Calls abort instead of assert, so the checks also work in builds that define NDEBUG, and the
// fuzzer sees a failed one as a crash.
void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Copies the bytes, so a fresh reader can be built from the same input for each separate read.
SaveStreamReader ReaderOf(const uint8_t* data, size_t size)
{
    SaveStreamReader reader;
    reader.data.assign(data, data + size);
    reader.size = uint32_t(size);
    return reader;
}

// Walks every token with the iterators, without recursion, trying each typed read on the way.
void WalkTokens(const uint8_t* data, size_t size)
{
    SaveStreamReader reader = ReaderOf(data, size);
    std::vector<std::pair<uint32_t, bool>> open; // depth, is an object
    const SaveValue root = DecodeToken(reader);
    if (root.type == TokenBeginArray || root.type == TokenBeginObject) {
        open.emplace_back(root.depth, root.type == TokenBeginObject);
    }
    // Each turn either closes a container or moves the cursor forward, and the cursor may not pass
    // the end, so the loop ends. Containers still open wait on the heap, so deep nesting does not
    // use up the call stack.
    while (!open.empty()) {
        const uint32_t before = reader.cursor;
        const auto [depth, isObject] = open.back();
        SaveValue key;
        SaveValue value;
        const bool more =
            isObject ? ReadNextMember(reader, depth, key, value) : ReadNextValue(reader, depth, value);
        Require(reader.cursor <= reader.size);
        if (!more) {
            open.pop_back();
            continue;
        }
        // An entry handed over without using up a byte would be handed over again for ever.
        Require(reader.cursor > before);
        // Preset, so that f is finite at the check below even when ReadFloat refuses the value and
        // leaves it alone.
        int32_t i32 = 0;
        int64_t i64 = 0;
        float f = 0.0f;
        bool b = false;
        std::string text;
        ReadInt32(value, i32);
        ReadInt64(value, i64);
        ReadFloat(value, f);
        ReadBool(value, b);
        ReadString(key, text);
        Require(std::isfinite(f));
        if (value.type == TokenBeginArray || value.type == TokenBeginObject) {
            open.emplace_back(value.depth, value.type == TokenBeginObject);
        }
    }
}

template <class Record>
void RequireList(const std::vector<Record>& list)
{
    Require(list.size() <= SaveListMaxElements);
}

void RequireSane(const Game& game)
{
    // The high score must hold even when no run was restored; the fields below are checked only
    // for a run that can be continued.
    Require(game.HighScore >= 0);
    if (!game.HasRunState) {
        return;
    }
    Require(game.Score >= 0 && game.Stage >= 1 && game.PreviousStage >= 1);
    Require(game.WaterFlowDirection == 1 || game.WaterFlowDirection == -1);
    Require(game.Bombs >= 0 && game.Bombs <= 3 && game.FirstAidKits >= 0 && game.FirstAidKits <= 3);
    Require(game.PlayerLane >= 0 && game.PlayerLane < LaneCount);
    Require(game.AmmoMeter >= 0.0f && game.AmmoMeter <= 100.0f && game.CurrentScrollSpeed >= 10.0f);
    Require(game.StageTransition >= 0.0f && game.StageTransition <= 1.0f);
    for (const float t : {game.GameTime, game.RoadScroll, game.SpawnTimer, game.ObstacleSpawnTimer,
                          game.ItemSpawnTimer, game.ReadyBanner, game.InvulnerabilityTimer, game.LaneMoveCooldown,
                          game.AmmoRegenPause, game.SpecialTimer, game.InvincibilityPowerTimer,
                          game.DualWeaponPowerTimer, game.Player.FireCooldown}) {
        Require(std::isfinite(t) && t >= 0.0f);
    }
    const PlayerState& p = game.Player;
    Require(p.MaxHp >= 1 && p.Hp >= 0 && p.Hp <= p.MaxHp && p.Stocks >= 0 && p.Stocks <= 5);
    // X is compared exactly, so it must come from LaneCenterX for the loaded lane, not from a
    // stored number that is merely close.
    Require(p.Y >= 0.0f && p.Y <= 720.0f && std::isfinite(p.Radius) && p.X == LaneCenterX(game.PlayerLane));
    RequireList(game.Bullets);
    RequireList(game.EnemyBullets);
    RequireList(game.Enemies);
    RequireList(game.Obstacles);
    RequireList(game.Items);
    RequireList(game.Explosions);
    for (const Enemy& e : game.Enemies) {
        Require(e.Lane >= 0 && e.Lane < LaneCount && std::isfinite(e.Y) && std::isfinite(e.Speed));
        Require(e.Hp >= 1 && e.Hp <= 2 && e.AiTimer >= 0.0f && e.FireCooldown >= 0.0f && e.HitFlash >= 0.0f);
    }
    for (const EnemyBullet& b : game.EnemyBullets) {
        Require(b.Damage >= 0);
    }
    for (const Obstacle& o : game.Obstacles) {
        Require(o.Type >= 0 && o.Type <= 2 && o.Lane >= 0 && o.Lane < LaneCount && o.Hp >= 1);
    }
    for (const Pickup& i : game.Items) {
        Require(i.Type >= 0 && i.Type <= 3 && i.Lane >= 0 && i.Lane < LaneCount);
    }
    for (const Explosion& x : game.Explosions) {
        Require(std::isfinite(x.X) && x.Life >= 0.0f && x.Age >= 0.0f && x.Age <= x.Life);
    }
}

std::string StoredPath;
std::string BackupPath;
std::filesystem::path FuzzHome;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The user storage of a throw-away home.
    std::string home = (std::filesystem::temp_directory_path() / "save-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so home must be modifiable and is read
    // only afterwards.
    if (!mkdtemp(home.data())) {
        std::abort();
    }
    FuzzHome = home;
    // The lambda becomes a plain function pointer and can capture nothing, which is why the
    // directory is kept in FuzzHome. The error_code overload reports a failed removal without
    // throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FuzzHome, ignored);
    });
    // Set before PrefFilePath is asked, so that a path derived from these variables lies in the
    // temporary directory and not in the real home.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    StoredPath = PrefFilePath(SaveFileName);
    BackupPath = StoredPath + ".bak";
    // Damaged files are the rule here; their log lines would bury the fuzzer's own.
    SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    Require(!StoredPath.empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WalkTokens(data, size);

    Game decoded;
    SaveStreamReader reader = ReaderOf(data, size);
    const SaveStreamRead read = ReadSaveStateStream(decoded, reader);
    RequireSane(decoded);
    // A read that stopped short must not leave a half-filled run to continue; the high score may
    // still have been found.
    Require(read == SaveStreamRead::Complete || !decoded.HasRunState);

    // One input in eight also goes the whole way through storage: load, write, load again.
    uint32_t hash = 2166136261u;
    // FNV-1a over the input: the choice depends on the bytes alone, so a failing input takes the
    // same path when replayed. An empty input keeps the start value, which leaves 5 when divided
    // by 8, and returns below.
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    if (hash % 8 != 0) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        // The inner block destroys the stream, which flushes and closes the file before
        // LoadSaveState opens it.
        std::ofstream stored(StoredPath, std::ios::binary | std::ios::trunc);
        stored << input;
    }
    // Inputs share one directory within a process, so a backup left by an earlier one would upset
    // the existence check below.
    std::filesystem::remove(BackupPath);
    Game game;
    const bool loaded = LoadSaveState(game);
    RequireSane(game);
    Require(loaded || game.HighScore == 0);
    Require(game.HighScore == decoded.HighScore || size == 0);
    const bool unreadable = game.saveKeepBackup;
    Require(unreadable == (size > 0 && read != SaveStreamRead::Complete));

    // An unreadable file is kept whole before the write replaces it, and its high score stays.
    game.HighScore = 0;
    // The score was just set to 0, so for an unreadable file the old high score can only return if
    // the write puts it back.
    Require(WriteSaveState(game));
    Require(!game.saveKeepBackup);
    Require(unreadable ? ReadAll(BackupPath) == input : !std::filesystem::exists(BackupPath));
    Require(game.HighScore == decoded.HighScore || !unreadable);

    // What was loaded comes back the same after a write.
    Game again;
    Require(LoadSaveState(again));
    Require(!again.saveKeepBackup && again.HighScore == game.HighScore && again.HasRunState == game.HasRunState);
    if (game.HasRunState) {
        Require(again.Score == game.Score && again.Stage == game.Stage && again.Enemies.size() == game.Enemies.size());
    }
    return 0;
}
