#pragma once
// SaveState.bin: the high score and the suspended run, and the debounced autosave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/PackedColor.h"
#include "persist/SaveTokens.h"

struct Game;

inline constexpr const char* SaveFileName = "SaveState.bin";
// Far above anything play produces; further elements of a list in a file are skipped.
inline constexpr size_t SaveListMaxElements = 4096;

// Reads SaveState.bin into the game; false when no save file was read. A file that exists but
// cannot be read whole is kept as SaveState.bin.bak by the next write; a damaged one still gives
// the high score read before the damage, never a partial run.
bool LoadSaveState(Game& game);

// Writes SaveState.bin from the game now; false when the file did not reach storage, which then
// keeps its previous file.
bool WriteSaveState(Game& game);

// Counts the save request down by dt seconds and writes once it is due; retries a failed write later.
void FlushSaveState(Game& game, float dt);

// At shutdown: writes a pending save now, whatever is left of its delay.
void FlushSaveStateAtShutdown(Game& game);

enum class SaveStreamRead {
    Complete,    // the root object was read to its end
    Damaged,     // the data ended or broke inside the root object
    NotAnObject, // the first token does not open an object
};

// Reads a save file image into the game: the high score always (as far as it was read), the run
// only from a complete file that holds one.
SaveStreamRead ReadSaveStateStream(Game& game, SaveStreamReader& reader);

// Member writers: the key, then one value token.
void WriteKeyInt32(SaveStreamWriter& writer, std::string_view key, int32_t value);
void WriteKeyInt64(SaveStreamWriter& writer, std::string_view key, int64_t value);
void WriteKeyFloat(SaveStreamWriter& writer, std::string_view key, float value); // as a TokenDouble
void WriteKeyBool(SaveStreamWriter& writer, std::string_view key, bool value);
// A colour object with the members R, G, B, A; the caller writes its key first.
void WriteColor(SaveStreamWriter& writer, PackedColor color);

// Reads a colour object (value is its begin token) into color; channels it lacks keep their value.
void ReadColor(SaveStreamReader& reader, const SaveValue& value, PackedColor& color);
