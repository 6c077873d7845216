/*
 * Turns the game's high score and suspended run into a keyed token stream and back, and decides
 * when that stream goes to storage. The same field lists drive both directions, so a key written
 * from Game is the key matched when reading. Loading collects a run in a separate RunState, which
 * reaches the Game only once the root object has ended, with its values forced into range. Saving
 * encodes into memory first, then hands the finished bytes to the stored-file helpers.
 * FlushSaveState works on savePending and saveDelay in Game; LoadSaveState clears both, so a
 * request made before loading is dropped.
 */
#include "persist/SaveState.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "game/Road.h"
#include "game/Run.h"
#include "game/Spawning.h"
#include "gfx/PackedColor.h"
#include "persist/RunRanges.h"
#include "persist/Storage.h"

namespace {

constexpr int32_t SaveFormatVersion = 1;
// Put into saveDelay after a failed write, so storage that keeps refusing is tried about once a
// second and not at each flush.
constexpr float SaveRetrySeconds = 1.0f;
// Floor for a loaded scroll speed, so that a file holding 0 or a negative speed still gives a
// moving road: 0 becomes 10.
constexpr float MinScrollSpeed = 10.0f;

// The run as a file gives it, before it is applied: starts from what a missing key leaves.
struct RunState {
    // A default also survives when the key is there but its value cannot be converted, such as
    // text where a number belongs, so together the defaults have to make a playable run.
    int64_t Score = 0;
    int32_t Stage = 1;
    int32_t PreviousStage = 1;
    int32_t WaterFlowDirection = 1;
    int32_t PreviousWaterFlowDirection = 1;
    float GameTime = 0.0f;
    float RoadScroll = 0.0f;
    float CurrentScrollSpeed = 120.0f;
    float StageTransition = 1.0f;
    float SpawnTimer = 0.0f;
    float ObstacleSpawnTimer = NewRunObstacleSpawnSeconds;
    float ItemSpawnTimer = NewRunItemSpawnSeconds;
    float ReadyBanner = 0.0f;
    float InvulnerabilityTimer = 0.0f;
    float LaneMoveCooldown = 0.0f;
    float AmmoRegenPause = 0.0f;
    // Missing ammo and bombs read as full, while missing first-aid kits read as none.
    float AmmoMeter = AmmoMax;
    int32_t Bombs = PickupStockMax;
    int32_t FirstAidKits = 0;
    int32_t PlayerLane = RespawnLane;
    bool SpecialActive = false;
    float SpecialTimer = 0.0f;
    float InvincibilityPowerTimer = 0.0f;
    float DualWeaponPowerTimer = 0.0f;
    PlayerState Player;
    std::vector<PlayerBullet> Bullets;
    std::vector<EnemyBullet> EnemyBullets;
    std::vector<Enemy> Enemies;
    std::vector<Obstacle> Obstacles;
    std::vector<Pickup> Items;
    std::vector<Explosion> Explosions;
};

// The run's scalars in key order; Run is the Game record or a RunState, which share the names.
template <class Run, class Visit>
void ForEachRunScalar(Run& run, Visit&& visit)
{
    // These names are the file format: renaming one makes files written earlier fall back to the
    // default for it. A new scalar needs the same member name in Game and RunState, or one of the
    // two instantiations does not compile, and a line in ApplyRunState, or it is read and then
    // dropped.
    visit("Score", run.Score);
    visit("Stage", run.Stage);
    visit("PreviousStage", run.PreviousStage);
    visit("WaterFlowDirection", run.WaterFlowDirection);
    visit("PreviousWaterFlowDirection", run.PreviousWaterFlowDirection);
    visit("GameTime", run.GameTime);
    visit("RoadScroll", run.RoadScroll);
    visit("CurrentScrollSpeed", run.CurrentScrollSpeed);
    visit("StageTransition", run.StageTransition);
    visit("SpawnTimer", run.SpawnTimer);
    visit("ObstacleSpawnTimer", run.ObstacleSpawnTimer);
    visit("ItemSpawnTimer", run.ItemSpawnTimer);
    visit("ReadyBanner", run.ReadyBanner);
    visit("InvulnerabilityTimer", run.InvulnerabilityTimer);
    visit("LaneMoveCooldown", run.LaneMoveCooldown);
    visit("AmmoRegenPause", run.AmmoRegenPause);
    visit("AmmoMeter", run.AmmoMeter);
    visit("Bombs", run.Bombs);
    visit("FirstAidKits", run.FirstAidKits);
    visit("PlayerLane", run.PlayerLane);
    visit("SpecialActive", run.SpecialActive);
    visit("SpecialTimer", run.SpecialTimer);
    visit("InvincibilityPowerTimer", run.InvincibilityPowerTimer);
    visit("DualWeaponPowerTimer", run.DualWeaponPowerTimer);
}

// The six lists in key order.
template <class Run, class Visit>
void ForEachRunList(Run& run, Visit&& visit)
{
    // The lists hold different record types, so visit has to be generic; the element type later
    // picks the branch in ForEachField.
    visit("Bullets", run.Bullets);
    visit("EnemyBullets", run.EnemyBullets);
    visit("Enemies", run.Enemies);
    visit("Obstacles", run.Obstacles);
    visit("Items", run.Items);
    visit("Explosions", run.Explosions);
}

// A record's fields in key order; a PackedColor field is the "Color" object.
template <class Record, class Visit>
void ForEachField(Record& r, Visit&& visit)
{
    using R = std::remove_const_t<Record>;
    // Writing passes a const record and reading a mutable one; with const stripped, both land in
    // the same branch and so share one set of keys.
    if constexpr (std::is_same_v<R, PlayerState>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Radius", r.Radius);
        visit("Hp", r.Hp);
        visit("MaxHp", r.MaxHp);
        visit("Stocks", r.Stocks);
        visit("FireCooldown", r.FireCooldown);
    } else if constexpr (std::is_same_v<R, PlayerBullet>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Speed", r.Speed);
        visit("Radius", r.Radius);
    } else if constexpr (std::is_same_v<R, EnemyBullet>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Speed", r.Speed);
        visit("Radius", r.Radius);
        visit("Damage", r.Damage);
    } else if constexpr (std::is_same_v<R, Enemy>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Speed", r.Speed);
        visit("Radius", r.Radius);
        visit("HitFlash", r.HitFlash);
        visit("AiTimer", r.AiTimer);
        visit("FireCooldown", r.FireCooldown);
        visit("Lane", r.Lane);
        visit("Hp", r.Hp);
        visit("Score", r.Score);
        // The field's type alone selects the PackedColor overloads of WriteMember and ReadMember,
        // which handle a nested object instead of one value token.
        visit("Color", r.Color);
    } else if constexpr (std::is_same_v<R, Obstacle>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Speed", r.Speed);
        visit("Width", r.Width);
        visit("Height", r.Height);
        visit("HitFlash", r.HitFlash);
        visit("Lane", r.Lane);
        visit("Hp", r.Hp);
        visit("Score", r.Score);
        visit("Type", r.Type);
    } else if constexpr (std::is_same_v<R, Pickup>) {
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Speed", r.Speed);
        visit("Radius", r.Radius);
        visit("Lane", r.Lane);
        visit("Type", r.Type);
    } else {
        // A record type without a branch of its own stops the build here instead of being saved
        // with an explosion's fields.
        static_assert(std::is_same_v<R, Explosion>);
        visit("X", r.X);
        visit("Y", r.Y);
        visit("Age", r.Age);
        visit("Life", r.Life);
        visit("MaxRadius", r.MaxRadius);
        visit("Color", r.Color);
    }
}

// ---- Writing

// Member writers: the key, then one value token; a float goes as the TokenDouble of its widened
// value.
template <class Value>
void WriteKey(SaveStreamWriter& writer, std::string_view key, SaveTokenType type, Value value)
{
    // The type and the value's C++ type must agree, int32_t with TokenInt32 for example, because
    // EncodeToken throws on a mismatch.
    WriteString(writer, key);
    SaveValue token;
    token.type = type;
    token.value = value;
    EncodeToken(writer, token);
}

void WriteMember(SaveStreamWriter& writer, std::string_view key, int64_t value)
{
    WriteKey(writer, key, TokenInt64, value);
}
void WriteMember(SaveStreamWriter& writer, std::string_view key, int32_t value)
{
    WriteKey(writer, key, TokenInt32, value);
}
void WriteMember(SaveStreamWriter& writer, std::string_view key, float value)
{
    // Widening a float to double is exact, so a finite value comes back from ReadFloat as the same
    // float.
    WriteKey(writer, key, TokenDouble, double(value));
}
void WriteMember(SaveStreamWriter& writer, std::string_view key, bool value)
{
    WriteKey(writer, key, TokenBool, value);
}

// A colour object with the members R, G, B, A; the caller writes its key first.
void WriteColor(SaveStreamWriter& writer, PackedColor color)
{
    WriteBeginObject(writer);
    WriteMember(writer, "R", int32_t(PackedRed(color)));
    WriteMember(writer, "G", int32_t(PackedGreen(color)));
    WriteMember(writer, "B", int32_t(PackedBlue(color)));
    WriteMember(writer, "A", int32_t(PackedAlpha(color)));
    WriteEnd(writer);
}

void WriteMember(SaveStreamWriter& writer, std::string_view key, PackedColor value)
{
    WriteString(writer, key);
    WriteColor(writer, value);
}

// The WriteMember overloads have to stand above this template: they live in the unnamed namespace,
// where a call on a deduced type does not find overloads declared later.
template <class Record>
void WriteRecord(SaveStreamWriter& writer, const Record& record)
{
    WriteBeginObject(writer);
    // Taking the field as auto keeps its exact type, which chooses the overload and with it the
    // token type.
    ForEachField(record, [&](std::string_view key, auto value) { WriteMember(writer, key, value); });
    WriteEnd(writer);
}

void WriteSaveStream(SaveStreamWriter& writer, const Game& game)
{
    // The object and array begin tokens and their end tokens have to balance, since the reader
    // tells by depth alone where a value stops and whether the file is complete.
    WriteBeginObject(writer);
    WriteMember(writer, "FormatVersion", SaveFormatVersion);
    WriteMember(writer, "HighScore", std::max<int64_t>(game.HighScore, 0));
    WriteMember(writer, "HasRunState", game.HasRunState);
    // The RunState object is written even without a run; it is then empty, and HasRunState being
    // false keeps the loader from applying it.
    WriteString(writer, "RunState");
    WriteBeginObject(writer);
    if (game.HasRunState) {
        ForEachRunScalar(game, [&](std::string_view key, auto value) { WriteMember(writer, key, value); });
        WriteString(writer, "Player");
        WriteRecord(writer, game.Player);
        ForEachRunList(game, [&](std::string_view key, const auto& list) {
            WriteString(writer, key);
            WriteBeginArray(writer);
            for (const auto& record : list) {
                WriteRecord(writer, record);
            }
            WriteEnd(writer);
        });
    }
    WriteEnd(writer);
    WriteEnd(writer);
}

// ---- Reading

bool IsKey(const SaveValue& key, std::string_view name)
{
    // A key token that is not text matches no name, so its member is passed over like an unknown
    // one.
    const std::string* text = std::get_if<std::string>(&key.value);
    return key.type == TokenString && text && *text == name;
}

// Reads a colour object (value is its begin token) into color; channels it lacks keep their value.
void ReadColor(SaveStreamReader& reader, const SaveValue& value, PackedColor& color)
{
    // If the value is an array instead, its contents are still unread; the caller's next
    // ReadNextMember skips them by depth.
    if (value.type != TokenBeginObject) {
        return;
    }
    // Starting from the present colour is what lets a channel that is absent or not a number keep
    // its value.
    uint8_t channels[4] = {PackedRed(color), PackedGreen(color), PackedBlue(color), PackedAlpha(color)};
    static constexpr std::string_view Names[4] = {"R", "G", "B", "A"};
    SaveValue key;
    SaveValue member;
    while (ReadNextMember(reader, value.depth, key, member)) {
        int32_t number = 0;
        if (key.type != TokenString || !ReadInt32(member, number)) {
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            if (IsKey(key, Names[i])) {
                // Clamping comes before the narrowing cast: 300 becomes 255, where the cast alone
                // would wrap it to 44.
                channels[i] = uint8_t(std::clamp(number, 0, 255));
            }
        }
    }
    color = MakePackedColor(channels[0], channels[1], channels[2], channels[3]);
}

// These overloads leave the field as it was when the value does not convert. Only a colour takes
// more tokens from the reader; the other types are complete in value.
void ReadMember(SaveStreamReader&, const SaveValue& value, int64_t& field) { ReadInt64(value, field); }
void ReadMember(SaveStreamReader&, const SaveValue& value, int32_t& field) { ReadInt32(value, field); }
void ReadMember(SaveStreamReader&, const SaveValue& value, float& field) { ReadFloat(value, field); }
void ReadMember(SaveStreamReader&, const SaveValue& value, bool& field) { ReadBool(value, field); }
void ReadMember(SaveStreamReader& reader, const SaveValue& value, PackedColor& field)
{
    ReadColor(reader, value, field);
}

// Reads the members of an object (value is its begin token) into the record's fields by key.
template <class Record>
void ReadRecord(SaveStreamReader& reader, const SaveValue& object, Record& record)
{
    SaveValue key;
    SaveValue value;
    while (ReadNextMember(reader, object.depth, key, value)) {
        // The visitor cannot leave ForEachField early, so matched turns the remaining calls into
        // no-ops. A key that appears twice is read twice and the later value stands; an unknown
        // key matches nothing and is skipped.
        bool matched = false;
        ForEachField(record, [&](std::string_view name, auto& field) {
            if (!matched && IsKey(key, name)) {
                matched = true;
                ReadMember(reader, value, field);
            }
        });
    }
}

// A record read from a list, held to what play gives such a record; a player's shot needs nothing.
template <class Record>
void FinishElement(Record& record)
{
    // The branch must be decided at compile time, because KeepInPlayRange has no overload for a
    // PlayerBullet.
    if constexpr (!std::is_same_v<Record, PlayerBullet>) {
        KeepInPlayRange(record);
    }
}

// Reads an array (value is its begin token) of records into a new list that replaces list.
template <class Record>
void ReadList(SaveStreamReader& reader, const SaveValue& array, std::vector<Record>& list)
{
    // Collecting into a fresh vector means that a list key appearing twice gives the later list,
    // not both joined.
    std::vector<Record> read;
    SaveValue element;
    while (ReadNextValue(reader, array.depth, element)) {
        // Elements past the cap and those that are not objects are skipped by the next call.
        if (element.type == TokenBeginObject && read.size() < SaveListMaxElements) {
            Record record;
            ReadRecord(reader, element, record);
            FinishElement(record);
            read.push_back(record);
        }
    }
    list = std::move(read);
}

void ReadRunState(SaveStreamReader& reader, const SaveValue& object, RunState& run)
{
    SaveValue key;
    SaveValue value;
    while (ReadNextMember(reader, object.depth, key, value)) {
        // One flag spans the scalars, the player and the lists, so once a key has been consumed
        // the later groups ignore it.
        bool matched = false;
        ForEachRunScalar(run, [&](std::string_view name, auto& field) {
            if (!matched && IsKey(key, name)) {
                matched = true;
                ReadMember(reader, value, field);
            }
        });
        if (!matched && IsKey(key, "Player")) {
            matched = true;
            // A Player that is not an object leaves the default player in place.
            if (value.type == TokenBeginObject) {
                ReadRecord(reader, value, run.Player);
            }
        }
        ForEachRunList(run, [&](std::string_view name, auto& list) {
            if (!matched && IsKey(key, name)) {
                matched = true;
                // A list key whose value is not an array leaves that list as it was, and the next
                // ReadNextMember steps over whatever the value holds.
                if (value.type == TokenBeginArray) {
                    ReadList(reader, value, list);
                }
            }
        });
    }
}

// Relies on ReadFloat refusing values that are not finite: std::max with these arguments would
// hand a NaN straight back. The clamps and TimerUpTo below depend on the same rule.
float AtLeastZero(float v) { return std::max(v, 0.0f); }
// The result is never 0: -3 gives -1, while 0 and 5 give 1.
int32_t FlowDirection(int32_t v) { return v < 0 ? -1 : 1; }

// Puts a run read from a file into the game, within the ranges play itself produces, on the title
// menu.
void ApplyRunState(Game& game, RunState& run)
{
    game.Score = std::max<int64_t>(run.Score, 0);
    // Stages count from 1, so 0 and negative numbers become 1.
    game.Stage = run.Stage <= 0 ? 1 : run.Stage;
    game.PreviousStage = run.PreviousStage <= 0 ? 1 : run.PreviousStage;
    game.WaterFlowDirection = FlowDirection(run.WaterFlowDirection);
    game.PreviousWaterFlowDirection = FlowDirection(run.PreviousWaterFlowDirection);
    game.GameTime = AtLeastZero(run.GameTime);
    game.RoadScroll = AtLeastZero(run.RoadScroll);
    // Play eases the speed toward its stage's, so it never goes past the fastest stage.
    const float fastest = *std::max_element(std::begin(StageScrollSpeeds), std::end(StageScrollSpeeds));
    // With the floor of 10, a stored 4 becomes 10, and anything above the fastest stage's speed
    // drops to that speed.
    game.CurrentScrollSpeed = std::clamp(run.CurrentScrollSpeed, MinScrollSpeed, fastest);
    game.StageTransition = std::clamp(run.StageTransition, 0.0f, 1.0f);
    game.SpawnTimer = TimerUpTo(run.SpawnTimer, LongestEnemySpawnSeconds());
    game.ObstacleSpawnTimer = TimerUpTo(run.ObstacleSpawnTimer, LongestObstacleSpawnSeconds());
    game.ItemSpawnTimer = TimerUpTo(run.ItemSpawnTimer, LongestItemSpawnSeconds());
    game.ReadyBanner = TimerUpTo(run.ReadyBanner, ReadyBannerSeconds);
    // The one timer serves both kinds of immunity, so the longer of the two is its limit.
    game.InvulnerabilityTimer =
        TimerUpTo(run.InvulnerabilityTimer, std::max(HitImmunitySeconds, RespawnImmunitySeconds));
    game.LaneMoveCooldown = TimerUpTo(run.LaneMoveCooldown, LaneMoveCooldownSeconds);
    game.AmmoRegenPause = TimerUpTo(run.AmmoRegenPause, AmmoRegenPauseSeconds);
    game.AmmoMeter = std::clamp(run.AmmoMeter, 0.0f, AmmoMax);
    game.Bombs = std::clamp(run.Bombs, 0, PickupStockMax);
    game.FirstAidKits = std::clamp(run.FirstAidKits, 0, PickupStockMax);
    // The lane has to be clamped before the player's x is worked out from it below.
    game.PlayerLane = std::clamp(run.PlayerLane, 0, LaneCount - 1);
    game.SpecialActive = run.SpecialActive;
    game.SpecialTimer = TimerUpTo(run.SpecialTimer, ShockWaveSeconds);
    game.InvincibilityPowerTimer = TimerUpTo(run.InvincibilityPowerTimer, InvincibilityPowerSeconds);
    game.DualWeaponPowerTimer = TimerUpTo(run.DualWeaponPowerTimer, DualWeaponPowerSeconds);

    PlayerState& player = game.Player;
    player = run.Player;
    KeepInPlayRange(player);
    // Replaces whatever x the file gave, so the player's position and lane cannot disagree.
    player.X = LaneCenterX(game.PlayerLane);

    // The vectors are moved, which leaves the lists in run unusable for later reads; the caller
    // does not touch run again.
    game.Bullets = std::move(run.Bullets);
    game.EnemyBullets = std::move(run.EnemyBullets);
    game.Enemies = std::move(run.Enemies);
    game.Obstacles = std::move(run.Obstacles);
    game.Items = std::move(run.Items);
    game.Explosions = std::move(run.Explosions);
    // Has to follow the moves and the lane, so that it works on the loaded run and not on what the
    // game held before.
    RelayoutLanes(game);

    // Dying, the pause menu and the screens are not in the file, so they are reset here; otherwise
    // a state from before the load would carry into the restored run.
    game.playerDying = false;
    game.deathTimer = 0.0f;
    game.pauseMenuSelection = 0;
    game.optionsReturnState = ScreenMainMenu;
    game.helpReturnState = ScreenMainMenu;
    game.screenState = ScreenMainMenu;
    game.HasRunState = true;
}

SaveStreamReader ReaderOf(const std::string& bytes)
{
    SaveStreamReader reader;
    reader.data.assign(bytes.begin(), bytes.end());
    // The reader gets its own copy of the bytes, so it does not depend on the string staying
    // alive.
    reader.size = uint32_t(bytes.size()); // at most SaveFileMaxBytes
    return reader;
}

// Before an unread file is replaced: a high score that can be read from it now (storage that was
// not ready at start-up, a read that failed once) is not lost with it.
void KeepStoredHighScore(Game& game, const std::string& stored)
{
    SaveStreamReader reader = ReaderOf(stored);
    // The file is read into a separate Game, so the run in progress stays as it is and only the
    // high score is carried over.
    Game read;
    if (ReadSaveStateStream(read, reader) != SaveStreamRead::NotAnObject) {
        // The larger score wins: with 500 in the game and 900 in the file, 900 is kept. A damaged
        // file counts too, with whatever score was read from it.
        game.HighScore = std::max(game.HighScore, read.HighScore);
    }
}

// The save file's bytes for the game, encoded in memory; false when they could not be.
bool EncodeSaveState(const Game& game, std::string& bytes)
{
    SaveStreamWriter writer;
    // With copy set and no file, the writer collects its output in bytes alone.
    writer.copy = &bytes;
    try {
        WriteSaveStream(writer, game);
    } catch (const std::exception&) {
        // Bytes may hold part of a stream at this point, so the caller must not use them after
        // false.
        return false;
    }
    // Closing moves the last pending bytes into the string; without it the end of the stream would
    // be missing.
    return CloseSaveStream(writer);
}

// One try of the pending save; a failure is logged with its reason.
bool TryPendingSave(Game& game)
{
    std::string why;
    if (WriteSaveState(game, why)) {
        // The request is cleared only after a successful write, so a failed one stays pending for
        // another try.
        game.savePending = false;
        game.saveDelay = 0.0f;
        return true;
    }
    SDL_Log("Failed to write save state: %s (%s)", SaveFileName, why.c_str());
    return false;
}

} // namespace

SaveStreamRead ReadSaveStateStream(Game& game, SaveStreamReader& reader)
{
    // Decoding the root raises the reader's depth, and root.depth is the level at which its
    // members are found.
    const SaveValue root = DecodeToken(reader);
    if (root.type != TokenBeginObject) {
        return SaveStreamRead::NotAnObject;
    }
    RunState run;
    // Stands in for a player without an x until ApplyRunState sets the x from the lane.
    run.Player.X = (RoadLeft() + RoadRight()) * 0.5f;
    int64_t highScore = 0;
    bool hasRun = false;
    bool runRead = false;
    SaveValue key;
    SaveValue value;
    // Keys may come in any order, because nothing is applied before the loop ends: HasRunState may
    // just as well follow RunState.
    while (ReadNextMember(reader, root.depth, key, value)) {
        if (IsKey(key, "HighScore")) {
            ReadInt64(value, highScore);
        } else if (IsKey(key, "HasRunState")) {
            ReadBool(value, hasRun);
        } else if (IsKey(key, "RunState")) {
            runRead = value.type == TokenBeginObject;
            if (runRead) {
                ReadRunState(reader, value, run);
            }
        }
    }
    // Only the root's own end token brings the reader back out of it.
    const bool complete = reader.depth == root.depth - 1;
    // Taken before the check for completeness, so a file cut off inside the run still yields its
    // score. A file without the key sets the score to 0.
    game.HighScore = std::max<int64_t>(highScore, 0);
    // All three must hold: the root was closed, the file claims a run, and RunState was an object.
    // Otherwise the game's run fields stay untouched.
    if (complete && hasRun && runRead) {
        ApplyRunState(game, run);
    }
    return complete ? SaveStreamRead::Complete : SaveStreamRead::Damaged;
}

bool LoadSaveState(Game& game)
{
    // Cleared before anything is read, so an early return leaves no stale score, run or save
    // request behind.
    game.HighScore = 0;
    game.HasRunState = false;
    game.savePending = false;
    game.saveDelay = 0.0f;

    std::string bytes;
    if (ReadStoredFile(SaveStoredFile, bytes, game.saveKeepBackup) != StorageRead::Copied) {
        return false; // absent, or kept until it can be copied aside
    }
    SaveStreamReader reader = ReaderOf(bytes);
    switch (ReadSaveStateStream(game, reader)) {
    case SaveStreamRead::Complete:
        return true;
    case SaveStreamRead::Damaged:
        // The score is already in the game at this point, which is why a damaged file still counts
        // as loaded.
        KeepUnusableStoredFile(SaveStoredFile, "it ends early or is damaged", game.saveKeepBackup);
        return true; // with the high score it held
    case SaveStreamRead::NotAnObject:
        break;
    }
    KeepUnusableStoredFile(SaveStoredFile, "not a save file", game.saveKeepBackup);
    return false;
}

bool WriteSaveState(Game& game, std::string& why)
{
    std::string previous;
    // Comes first, so that a failure here ends the save before the stored file is replaced.
    if (!KeepStoredFileBackup(SaveStoredFile, game.saveKeepBackup, previous, why)) {
        return false;
    }
    if (!previous.empty()) {
        // Must run before encoding: it may raise game.HighScore, and the new bytes have to contain
        // the raised value.
        KeepStoredHighScore(game, previous);
    }
    std::string bytes;
    // The whole stream exists in memory before storage is touched, so a failed encoding leaves the
    // stored file alone.
    if (!EncodeSaveState(game, bytes)) {
        why = "the run could not be encoded";
        return false;
    }
    return WriteStoredFile(SaveStoredFile, bytes, why);
}

bool WriteSaveState(Game& game)
{
    std::string why;
    return WriteSaveState(game, why);
}

void FlushSaveState(Game& game, float dt)
{
    if (!game.savePending) {
        return;
    }
    // A negative dt counts as 0 and so cannot lengthen the wait. With 0.5 left, a dt of 0.2 leaves
    // 0.3 and returns, while a dt of 0.6 gives 0 and writes in this call.
    game.saveDelay = std::max(game.saveDelay - std::max(dt, 0.0f), 0.0f);
    if (game.saveDelay > 0.0f) {
        return;
    }
    if (!TryPendingSave(game)) {
        // The request is still pending, so only the delay has to be set for the next try.
        game.saveDelay = SaveRetrySeconds;
    }
}

void FlushSaveStateAtShutdown(Game& game)
{
    if (game.savePending) {
        // Makes a single try; a failure is logged and not repeated.
        TryPendingSave(game);
    }
}
