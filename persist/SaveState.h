#pragma once
// SaveState.bin: the high score and the suspended run, and the debounced autosave.
#include <cstddef>
#include <string>

#include "persist/SaveTokens.h"
#include "persist/StoredFile.h"

struct Game;

inline constexpr const char* SaveFileName = "SaveState.bin";
inline constexpr StoredFile SaveStoredFile = {SaveFileName, ".SaveState.bin.tmp", SaveFileMaxBytes};
// Far above anything play produces; further elements of a list in a file are skipped.
inline constexpr size_t SaveListMaxElements = 4096;

// Reads SaveState.bin into the game; false when no save file was read. A file that exists but
// cannot be read whole is kept as SaveState.bin.bak before the next write replaces it (copied,
// with the high score it holds kept, when it can be read by then; else moved aside whole); a
// damaged one still gives the high score read before the damage, never a partial run. A loaded
// run is held to the ranges play produces.
bool LoadSaveState(Game& game);

// Writes SaveState.bin from the game now; false, with why, when the file did not reach storage,
// which then keeps its previous file, whatever the disk reported.
bool WriteSaveState(Game& game, std::string& why);
bool WriteSaveState(Game& game);

// Counts the save request down by dt seconds and writes once it is due; a failed write is logged
// in one line with its reason and retried later.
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
