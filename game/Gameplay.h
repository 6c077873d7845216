#pragma once
#include "app/GameplayInput.h"

struct Game;

// Advances the run by one frame of dt seconds with the held controls. Call only on ScreenPlaying.
void UpdateGameplay(Game& game, float dt, const GameplayInput& input);
