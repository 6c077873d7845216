#pragma once

struct Game;

// Asks for a save after delay seconds; never lengthens a running delay, and 0 or less means at the next flush.
void RequestSave(Game& game, float delay);
