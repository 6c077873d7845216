#pragma once
// The drawing's batches, kept from frame to frame beside the atlas so that their room is reused
// and a frame of play allocates nothing once the first frames have sized them.
#include "gfx/RectBatch.h"
#include "gfx/ShotBatch.h"

struct DrawBatchesRecord {
    RectBatch frame; // the playing screen's markings, explosions, aura and shock wave
    RectBatch bridge; // the bridge's rails and posts
    ShotBatch shots;
};

// The one set of batches of the program; used on the main thread only, one drawing at a time.
extern DrawBatchesRecord DrawBatches;
