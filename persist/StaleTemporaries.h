#pragma once
// Before the stored files are read: what a run that was killed left of the game's own temporaries
// would take room that the reads and the next writes need.

// Removes the local temporaries and the storage's commit temporaries of Config.ini and
// SaveState.bin, and the title-storage read's temporary, where they are regular files or links.
void RemoveStaleTemporaries();
