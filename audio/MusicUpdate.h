#pragma once
// The per-frame music decisions beside UpdateMusic (Audio.h).
#include <string>

struct Game;
struct AudioRuntime;

// The role pattern the screen, the powers and the stage want now.
const std::string& WantedMusicPattern(const Game& game, const AudioRuntime& audio);

// One step of the start-up fade-in from 28 % to the full music gain.
void UpdateMusicStartupFade(AudioRuntime& audio);
