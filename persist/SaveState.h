#pragma once
// SaveState.bin: the high score and the suspended run, and the debounced autosave.

struct Game;

// Reads SaveState.bin into the game; false when no save file was read.
bool LoadSaveState(Game& game);

// Writes SaveState.bin from the game now; false when the file did not reach storage.
bool WriteSaveState(Game& game);

// Counts the save request down by dt seconds and writes once it is due; retries a failed write later.
void FlushSaveState(Game& game, float dt);

// At shutdown: writes a pending save now, whatever is left of its delay.
void FlushSaveStateAtShutdown(Game& game);
