/*
 * Gives the batch record that the header declares its storage.
 */
#include "gfx/DrawBatches.h"

DrawBatchesRecord DrawBatches;
