#include "persist/SaveState.h"

#include "app/Game.h"

// Stand-ins until the save file is written.
bool LoadSaveState(Game&)
{
    return false;
}

bool WriteSaveState(Game&)
{
    return false;
}

void FlushSaveState(Game&, float) {}

void FlushSaveStateAtShutdown(Game&) {}
